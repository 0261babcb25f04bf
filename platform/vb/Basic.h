#pragma once

// Basic's run-time semantics in one include.
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Format.h"
#include "platform/vb/Math.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Text1252.h"
#include "platform/vb/Variant.h"
