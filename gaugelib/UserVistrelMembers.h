#pragma once
// The control's automation interface in interface order: the one list from which the typed
// accessors of UserVistrel, its by-name and by-id dispatch and the dispatch ids come.
//
// P(name, type, access, fixed id, implementation)
//   type: B Boolean, I Integer, L Long, S Single, D Double, T String
//   access: RW, RO (get only), WO (let only), RWX (let and get with a leading index argument)
//   fixed id: the property's number, or -1 for one that takes the next number of the count-down
//     from 0x121 (Hwnd) to 0x000 (Enabled)
//   implementation: the element family the member forwards to (the element selected by that
//     family's id), or CTRL for a member the control implements itself
// M(name, method number)
// The event list follows at the end.

#define USERVISTREL_MEMBERS(P, M)                 \
    /* gauge level */                             \
    P(Hwnd, L, RO, -1, CTRL)                      \
    P(CameraPositionX, S, RW, -1, CTRL)           \
    P(CameraPositionY, S, RW, -1, CTRL)           \
    P(GaugeTransparent, B, RW, -1, CTRL)          \
    P(BacklightOpacity, L, RW, 0x174, CTRL)       \
    P(DarkGlareOpacity, L, RW, 0x180, CTRL)       \
    P(ControlTop, I, RW, -1, CTRL)                \
    P(ControlLeft, I, RW, -1, CTRL)               \
    P(ControlHeight, I, RW, -1, CTRL)             \
    P(ControlWidth, I, RW, -1, CTRL)              \
    P(RenderHeight, I, RW, -1, CTRL)              \
    P(RenderWidth, I, RW, -1, CTRL)               \
    P(RenderBlank, I, RW, 0x168, CTRL)            \
    P(BlackGaugeEnabled, I, RW, 0x167, CTRL)      \
    P(ShowNames, B, WO, -1, CTRL)                 \
    P(AspectRatio, S, WO, -1, CTRL)               \
    P(QuadSize, S, RW, -1, CTRL)                  \
    P(RelativeResolution, S, RW, -1, CTRL)        \
    P(ControlInitialised, B, RW, -1, CTRL)        \
    P(AvionelPath, T, RW, -1, CTRL)               \
    P(CockpitPath, T, RW, -1, CTRL)               \
    P(BitmapPath, T, RO, -1, CTRL)                \
    P(MapBitmapPath, T, RO, -1, CTRL)             \
    P(Scalar, S, RW, -1, CTRL)                    \
    P(HasSens, B, RW, -1, CTRL)                   \
    P(SensM1, S, RW, -1, CTRL)                    \
    P(SensX2, S, RW, -1, CTRL)                    \
    P(SensM2, S, RW, -1, CTRL)                    \
    P(SensX3, S, RW, -1, CTRL)                    \
    P(SensM3, S, RW, -1, CTRL)                    \
    P(Family, T, RW, -1, CTRL)                    \
    P(AircraftType, T, RW, -1, CTRL)              \
    P(CodeBase, T, RW, 0x166, CTRL)               \
    P(GaugeName, T, RW, -1, CTRL)                 \
    P(Mode, T, RW, -1, CTRL)                      \
    P(ModeId, T, RW, 0x165, CTRL)                 \
    P(DispType, T, RW, -1, CTRL)                  \
    P(MapSize, S, RO, -1, CTRL)                   \
    P(MapYOffset, S, RO, -1, CTRL)                \
    P(DirectionX, I, RW, -1, CTRL)                \
    P(DirectionY, I, RW, -1, CTRL)                \
    P(HasNavMap, B, RW, -1, CTRL)                 \
    P(ControlID, I, RW, -1, CTRL)                 \
    /* counts and selectors */                    \
    P(Fonts, I, RW, -1, CTRL)                     \
    P(Annulars, I, RW, -1, CTRL)                  \
    P(AnnularID, I, RW, -1, CTRL)                 \
    P(Captions, I, RW, -1, CTRL)                  \
    P(CaptionID, I, RW, -1, CTRL)                 \
    P(Hubs, I, RW, -1, CTRL)                      \
    P(HubID, I, RW, -1, CTRL)                     \
    P(Icons, I, RW, -1, CTRL)                     \
    P(IconID, I, RW, -1, CTRL)                    \
    P(Lines, I, RW, -1, CTRL)                     \
    P(LineID, I, RW, -1, CTRL)                    \
    P(MapLabels, I, RW, -1, CTRL)                 \
    P(MapLabelID, I, RW, -1, CTRL)                \
    P(Needles, I, RW, -1, CTRL)                   \
    P(NeedleID, I, RW, -1, CTRL)                  \
    P(Bugs, I, RW, -1, CTRL)                      \
    P(BugID, I, RW, -1, CTRL)                     \
    P(Symbols, I, RW, -1, CTRL)                   \
    P(SymbolID, I, RW, -1, CTRL)                  \
    P(tics, I, RW, -1, CTRL)                      \
    P(TicID, I, RW, -1, CTRL)                     \
    P(Overlays, I, RW, 0x173, CTRL)               \
    P(OverlayID, I, RW, 0x172, CTRL)              \
    P(Glares, I, RW, 0x17F, CTRL)                 \
    P(GlareID, I, RW, 0x17E, CTRL)                \
    /* annulars */                                \
    P(AnnularOn, B, RW, -1, Annular)              \
    P(AnnularColor, L, RW, -1, Annular)           \
    P(AnnularColorA, L, RO, -1, Annular)          \
    P(AnnularFloatOffset, D, RW, -1, Annular)     \
    P(AnnularInnerRadius, D, RW, -1, Annular)     \
    P(AnnularOuterRadius, D, RW, -1, Annular)     \
    P(AnnularScaleID, I, RW, -1, Annular)         \
    P(AnnularStartValue, D, RW, -1, Annular)      \
    P(AnnularStopValue, D, RW, -1, Annular)       \
    P(AnnularValue, D, RW, -1, CTRL)              \
    P(AnnularOrthoValue, D, RW, -1, Annular)      \
    P(AnnularNormal, I, RW, -1, Annular)          \
    P(AnnularOffset, S, RW, -1, Annular)          \
    P(AnnularFlag, B, RW, -1, Annular)            \
    P(AnnularSmoothing, B, RW, 0x15F, Annular)    \
    /* background, mask and view */               \
    P(GaugeBorderStyle, L, RW, -1, CTRL)          \
    P(BackColor, L, RW, -1, CTRL)                 \
    P(BackColorA, L, RO, -1, CTRL)                \
    P(BackPicture, T, RW, -1, CTRL)               \
    P(BackPicScale, D, RW, -1, CTRL)              \
    P(BackPicValue, D, RW, 0x164, CTRL)           \
    P(MaskPicture, T, RW, -1, CTRL)               \
    P(MaskColor, L, RW, -1, CTRL)                 \
    P(MaskColorA, L, RO, -1, CTRL)                \
    P(MaskPicScale, D, RW, -1, CTRL)              \
    P(MaskDrawOrder, I, RW, -1, CTRL)             \
    P(MaskpicValue, D, RW, 0x169, CTRL)           \
    P(BorderWidth, D, RW, -1, CTRL)               \
    P(BevelInner, D, RW, -1, CTRL)                \
    P(BevelOuter, D, RW, -1, CTRL)                \
    P(BevelWidth, D, RW, -1, CTRL)                \
    P(GaugeFieldOfView, S, RW, -1, CTRL)          \
    P(InflateLinScale, S, RW, -1, CTRL)           \
    P(NavLabelOffsetX, S, RW, -1, CTRL)           \
    P(NavLabelOffsetY, S, RW, -1, CTRL)           \
    P(HasBackImage, B, RW, -1, CTRL)              \
    P(HasMaskImage, B, RW, -1, CTRL)              \
    P(HasFrameImage, B, RW, -1, CTRL)             \
    /* captions */                                \
    P(CaptionOn, B, RW, -1, Caption)              \
    P(CaptionFlag, B, RW, -1, Caption)            \
    P(Caption, T, RW, -1, Caption)                \
    P(CaptionLength, I, RW, -1, Caption)          \
    P(CaptionColor, L, RW, -1, Caption)           \
    P(CaptionColorA, L, RO, -1, Caption)          \
    P(CaptionBackColor, L, RW, -1, Caption)       \
    P(CaptionBackColorA, L, RO, -1, Caption)      \
    P(CaptionFontID, I, RW, -1, Caption)          \
    P(CaptionX, D, RW, -1, Caption)               \
    P(CaptionY, D, RW, -1, Caption)               \
    P(CaptionDrawOrder, I, RW, -1, CTRL)          \
    P(CaptionAlign, T, RW, -1, Caption)           \
    P(CaptionXRight, T, RW, -1, Caption)          \
    /* fonts */                                   \
    P(FontBold, B, RW, -1, CTRL)                  \
    P(FontItalic, B, RW, -1, CTRL)                \
    P(FontID, I, RW, -1, CTRL)                    \
    P(Fontname, T, RW, -1, CTRL)                  \
    P(FontSize, S, RW, -1, CTRL)                  \
    P(FontResolution, I, RW, -1, CTRL)            \
    P(Font, T, RW, -1, CTRL)                      \
    P(FontStrikethru, B, RW, -1, CTRL)            \
    P(FontUnderline, B, RW, -1, CTRL)             \
    /* frame */                                   \
    P(FrameBottom, D, RW, -1, CTRL)               \
    P(FrameColor, L, RW, -1, CTRL)                \
    P(FrameColorA, L, RO, -1, CTRL)               \
    P(FrameLeft, D, RW, -1, CTRL)                 \
    P(FramePicture, T, RW, -1, CTRL)              \
    P(Frameright, D, RW, -1, CTRL)                \
    P(FrameShape, T, RW, -1, CTRL)                \
    P(FramePicScale, D, RW, -1, CTRL)             \
    P(FrameStyle, I, RW, -1, CTRL)                \
    P(FrameTop, D, RW, -1, CTRL)                  \
    P(FrameFlag, B, RW, 0x17D, CTRL)              \
    /* hubs */                                    \
    P(HubOn, B, RW, -1, Hub)                      \
    P(HubColor, L, RW, -1, Hub)                   \
    P(HubColorA, L, RO, -1, Hub)                  \
    P(HubRadius, D, RW, -1, Hub)                  \
    P(HubScaleID, I, RW, -1, Hub)                 \
    P(HubImage, T, RW, -1, Hub)                   \
    P(HasHubImage, B, RW, -1, Hub)                \
    /* icons */                                   \
    P(IconOn, B, RW, -1, Icon)                    \
    P(IconFlag, B, RW, -1, Icon)                  \
    P(IconColor, L, RW, -1, Icon)                 \
    P(IconColorA, L, RO, -1, Icon)                \
    P(IconOpacity, L, RW, -1, Icon)               \
    P(IconX, D, RW, -1, Icon)                     \
    P(IconY, D, RW, -1, Icon)                     \
    P(IconValue, D, RW, -1, Icon)                 \
    P(IconHeight, D, RW, -1, Icon)                \
    P(IconWidth, D, RW, -1, Icon)                 \
    P(IconDrawOrder, I, RW, -1, CTRL)             \
    P(IconImage, T, RW, -1, Icon)                 \
    P(HasIconImage, B, RW, -1, Icon)              \
    /* nav-map lines */                           \
    P(LineOn, B, RW, -1, Line)                    \
    P(LineFlag, B, RW, -1, Line)                  \
    P(LineColor, L, RW, -1, Line)                 \
    P(LineColorA, L, RO, -1, Line)                \
    P(LineOpacity, L, RW, -1, Line)               \
    P(LineDX, D, RW, -1, Line)                    \
    P(LineDY, D, RW, -1, Line)                    \
    P(LineValue, D, RW, -1, Line)                 \
    P(LineX1, D, RW, -1, Line)                    \
    P(LineX2, D, RW, -1, Line)                    \
    P(LineY1, D, RW, -1, Line)                    \
    P(LineY2, D, RW, -1, Line)                    \
    P(LineCourse, D, RW, -1, Line)                \
    P(LineWidth, D, RW, -1, Line)                 \
    P(LineImage, T, RW, -1, Line)                 \
    P(HasLineImage, B, RW, -1, Line)              \
    /* nav-map labels */                          \
    P(MapLabelOn, B, RW, -1, MapLabel)            \
    P(MapLabelFlag, B, RW, -1, MapLabel)          \
    P(MapLabel, T, RW, -1, MapLabel)              \
    P(MapLabelColor, L, RW, -1, MapLabel)         \
    P(MapLabelColorA, L, RO, -1, MapLabel)        \
    P(MapLabelBackColor, L, RW, -1, MapLabel)     \
    P(MapLabelBackColorA, L, RO, -1, MapLabel)    \
    P(MapLabelFontID, I, RW, -1, MapLabel)        \
    P(MapLabelX, D, RW, -1, MapLabel)             \
    P(MapLabelY, D, RW, -1, MapLabel)             \
    P(MapLabelD3DX, D, RW, -1, MapLabel)          \
    P(MapLabelD3DY, D, WO, -1, MapLabel)          \
    P(MMapLabelD3DY, D, RO, -1, CTRL)             \
    P(MapLabelDX, D, RW, -1, MapLabel)            \
    P(MapLabelDY, D, RW, -1, MapLabel)            \
    P(MapLabelValue, D, RW, -1, MapLabel)         \
    /* needles */                                 \
    P(NeedleOn, B, RW, -1, Needle)                \
    P(NeedleColor, L, RW, -1, Needle)             \
    P(NeedleColorA, L, RO, -1, Needle)            \
    P(NeedleDigital, B, RW, -1, Needle)           \
    P(NeedleDigitalColor, L, RW, -1, Needle)      \
    P(NeedleDigitalColorA, L, RO, -1, Needle)     \
    P(NeedleDigitalBackColor, L, RW, -1, Needle)  \
    P(NeedleDigitalBackColorA, L, RO, -1, Needle) \
    P(NeedleDigitalDecimals, I, RW, -1, Needle)   \
    P(NeedleDigitalFontID, I, RW, -1, Needle)     \
    P(NeedleDigitalX, D, RW, -1, Needle)          \
    P(NeedleDigitalY, D, RW, -1, Needle)          \
    P(NeedleLength, D, RW, -1, Needle)            \
    P(NeedleScaleID, I, RW, -1, Needle)           \
    P(NeedleShape, T, RW, -1, Needle)             \
    P(NeedleStyle, I, RW, -1, Needle)             \
    P(NeedleValue, D, RW, -1, CTRL)               \
    P(NeedleOrthoValue, D, RW, -1, Needle)        \
    P(NeedleWidth, D, RW, -1, Needle)             \
    P(NeedleNormal, I, RW, -1, Needle)            \
    P(NeedleBase, D, RW, -1, Needle)              \
    P(NeedleImage, T, RW, -1, Needle)             \
    P(HasNeedleImage, B, RW, -1, Needle)          \
    P(NeedleScalar, D, RW, -1, Needle)            \
    P(NeedleStopValue, D, RW, 0x163, Needle)      \
    P(NeedleParameter, T, RW, -1, Needle)         \
    P(NeedleSmoothing, B, RW, 0x15E, Needle)      \
    P(NeedleHasSens, B, RW, 0x15D, Needle)        \
    P(NeedleM1, S, RW, 0x15C, Needle)             \
    P(NeedleX2, S, RW, 0x15B, Needle)             \
    P(NeedleM2, S, RW, 0x15A, Needle)             \
    P(NeedleX3, S, RW, 0x159, Needle)             \
    P(NeedleM3, S, RW, 0x158, Needle)             \
    P(NeedleX4, S, RW, 0x162, Needle)             \
    P(NeedleM4, S, RW, 0x161, Needle)             \
    /* bugs */                                    \
    P(BugOn, B, RW, -1, Bug)                      \
    P(BugColor, L, RW, -1, Bug)                   \
    P(BugColorA, L, RO, -1, Bug)                  \
    P(BugLength, D, RW, -1, Bug)                  \
    P(BugScaleID, I, RW, -1, Bug)                 \
    P(BugTicID, I, RW, -1, Bug)                   \
    P(BugValue, D, RW, -1, CTRL)                  \
    P(BugOrthoValue, D, RW, -1, Bug)              \
    P(BugWidth, D, RW, -1, Bug)                   \
    P(BugNormal, I, RW, -1, Bug)                  \
    P(BugBase, D, RW, -1, Bug)                    \
    P(BugImage, T, RW, -1, Bug)                   \
    P(HasBugImage, B, RW, -1, Bug)                \
    /* tic rings */                               \
    P(TicON, B, RW, -1, Tic)                      \
    P(TicColor, L, RW, -1, Tic)                   \
    P(TicColorA, L, RO, -1, Tic)                  \
    P(TicOpacity, I, RW, -1, Tic)                 \
    P(TicDelta, D, RW, -1, Tic)                   \
    P(TicFontID, I, RW, -1, Tic)                  \
    P(TicFloatOffset, D, RW, -1, Tic)             \
    P(TicInnerRadius, D, RW, -1, Tic)             \
    P(TicLabel, B, RW, -1, Tic)                   \
    P(TicLabelRadius, D, RW, -1, Tic)             \
    P(TicLabelRotated, B, RW, -1, Tic)            \
    P(TicLabelXtraRotated, B, RW, -1, Tic)        \
    P(TicOuterRadius, D, RW, -1, Tic)             \
    P(TicScaleID, I, RW, -1, Tic)                 \
    P(TicStartValue, D, RW, -1, Tic)              \
    P(TicStopValue, D, RW, -1, Tic)               \
    P(TicStyle, I, RW, -1, Tic)                   \
    P(TicWidth, D, RW, -1, Tic)                   \
    P(TicValue, D, RW, -1, CTRL)                  \
    P(TicOrthoValue, D, RW, -1, Tic)              \
    P(TicNormal, I, RW, -1, Tic)                  \
    P(TicFactor, S, RW, -1, Tic)                  \
    P(TicDecimals, I, RW, -1, Tic)                \
    P(TicOffset, S, RW, -1, Tic)                  \
    P(TicLabelOffset, S, RW, -1, Tic)             \
    P(TicLabelRepeat, I, RW, -1, Tic)             \
    P(TicLabels, I, RW, -1, Tic)                  \
    P(LabelValue, T, RWX, -1, CTRL)               \
    P(TicLabelColor, L, RW, -1, Tic)              \
    P(TicLabelColorA, L, RO, -1, Tic)             \
    P(TicLabelBackColor, L, RW, -1, Tic)          \
    P(TicLabelBackColorA, L, RO, -1, Tic)         \
    P(LabelID, I, RWX, -1, CTRL)                  \
    P(TicLabelInvert, B, RW, -1, Tic)             \
    P(TicFlag, B, RW, -1, Tic)                    \
    P(DrawNonlinTics, B, RW, 0x160, CTRL)         \
    /* scales */                                  \
    P(ScaleON, B, RW, -1, CTRL)                   \
    P(ScaleDirection, I, RW, -1, CTRL)            \
    P(ScaleID, I, RW, -1, CTRL)                   \
    P(ScaleMaxValue, D, RW, -1, CTRL)             \
    P(ScaleMinValue, D, RW, -1, CTRL)             \
    P(ScaleOriginX, S, RW, -1, CTRL)              \
    P(ScaleOriginY, S, RW, -1, CTRL)              \
    P(Scales, I, RW, -1, CTRL)                    \
    P(ScaleStartAngle, D, RW, -1, CTRL)           \
    P(ScaleStopAngle, D, RW, -1, CTRL)            \
    P(ScaleRelSize, S, RW, -1, CTRL)              \
    P(ScaleDrawOrder, I, RW, -1, CTRL)            \
    P(ScaleClipMin, S, RW, -1, CTRL)              \
    P(ScaleClipMinRaw, S, RO, -1, CTRL)           \
    P(ScaleClipMax, S, RW, -1, CTRL)              \
    P(ScaleClipAnnular, B, RW, -1, CTRL)          \
    P(ScaleClipTic, B, RW, -1, CTRL)              \
    P(ScaleClipNeedle, B, RW, -1, CTRL)           \
    P(ScaleZeroArc, S, RW, -1, CTRL)              \
    P(ScaleEndArc, S, RW, -1, CTRL)               \
    /* nav-map symbols */                         \
    P(SymbolOn, B, RW, -1, Symbol)                \
    P(SymbolFlag, B, RW, -1, Symbol)              \
    P(SymbolColor, L, RW, -1, Symbol)             \
    P(SymbolColorA, L, RO, -1, Symbol)            \
    P(SymbolOpacity, L, RW, -1, Symbol)           \
    P(SymbolDX, D, RW, -1, Symbol)                \
    P(SymbolDY, D, RW, -1, Symbol)                \
    P(SymbolValue, D, RW, -1, Symbol)             \
    P(SymbolVar, D, WO, 0x149, CTRL)              \
    P(SymbolXX, D, RW, -1, Symbol)                \
    P(SymbolX, D, RW, -1, Symbol)                 \
    P(SymbolY, D, RW, -1, Symbol)                 \
    P(SymbolYY, D, RW, -1, Symbol)                \
    P(SymbolHeight, D, RW, -1, Symbol)            \
    P(SymbolWidth, D, RW, -1, Symbol)             \
    P(SymbolDrawOrder, I, RW, -1, CTRL)           \
    P(SymbolImage, T, RW, -1, Symbol)             \
    P(HasSymbolImage, B, RW, -1, Symbol)          \
    /* overlays */                                \
    P(OverlayOn, B, RW, 0x171, Overlay)           \
    P(OverlayColor, L, RW, 0x170, Overlay)        \
    P(OverlayColorA, L, RO, 0x16F, Overlay)       \
    P(OverlayOpacity, L, RW, 0x16E, Overlay)      \
    P(OverlayX, D, RW, 0x16D, Overlay)            \
    P(OverlayY, D, RW, 0x16C, Overlay)            \
    P(OverlayHeight, D, RW, 0x16B, Overlay)       \
    P(OverlayWidth, D, RW, 0x16A, Overlay)        \
    /* glares */                                  \
    P(GlareOn, B, RW, 0x17C, Glare)               \
    P(GlareColor, L, RW, 0x17B, Glare)            \
    P(GlareColorA, L, RO, 0x17A, Glare)           \
    P(GlareOpacity, L, RW, 0x179, Glare)          \
    P(GlareX, D, RW, 0x178, Glare)                \
    P(GlareY, D, RW, 0x177, Glare)                \
    P(GlareHeight, D, RW, 0x176, Glare)           \
    P(GlareWidth, D, RW, 0x175, Glare)            \
    P(AdfInRmiMode, B, RW, -1, CTRL)              \
    /* methods */                                 \
    M(Initialise, 0x122)                          \
    M(InitData, 0x124)                            \
    M(InitScale, 0x126)                           \
    M(Render, 0x127)                              \
    M(DrawGauge, 0x128)                           \
    M(Transform3D, 0x12A)                         \
    M(Transform3DZRaw, 0x12B)                     \
    M(TransLate3DRaw, 0x12C)                      \
    P(Enabled, B, RW, -1, CTRL)                   \
    M(ReadIniFile, 0x133)                         \
    M(WriteIniSection, 0x134)                     \
    M(WriteIniFile, 0x135)                        \
    M(SetSymbols, 0x136)                          \
    M(SetSymbols_6, 0x153)                        \
    M(SetLines, 0x137)                            \
    M(SetLines_6, 0x154)                          \
    M(ClearLines, 0x155)                          \
    M(ClearSymbols, 0x156)                        \
    M(ClearMapLabels, 0x157)                      \
    M(SetMapLabels, 0x138)                        \
    M(SymbolFromLib, 0x139)                       \
    M(SetMapTransformationXYR, 0x13A)             \
    M(DoSensitivityPositive, 0x13C)               \
    M(DoSensitivity, 0x13D)                       \
    M(writeparameters, 0x13E)                     \
    M(AddCaption, 0x140)                          \
    M(AddScale, 0x141)                            \
    M(AddTic, 0x142)                              \
    M(AddAnnular, 0x143)                          \
    M(AddNeedle, 0x144)                           \
    M(AddBug, 0x145)                              \
    M(AddFont, 0x146)                             \
    M(AddHub, 0x147)                              \
    M(AddIcon, 0x148)

// E(id, name)
#define USERVISTREL_EVENTS(E) \
    E(1, Click)               \
    E(2, DblClick)            \
    E(3, MouseDown)
