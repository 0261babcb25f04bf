/*
 * Translates Qt's modifiers and key codes into a shift mask and Windows virtual-key codes.
 * VirtualKey tries the keypad first, because Qt gives pad keys the same codes as their
 * main-keyboard twins and tells them apart only by a modifier. Letters, digits and function keys
 * are then computed from their ranges, and the rest go through a switch. Neither function keeps
 * any state.
 */
#include "platform/qt/QtKeys.h"

namespace qtviews {

// The bits add up: Shift with Ctrl gives 3, Ctrl with Alt gives 6. Other modifiers, the keypad's
// included, leave the mask alone.
int16_t ShiftMask(Qt::KeyboardModifiers m) {
    int16_t mask = 0;
    if (m & Qt::ShiftModifier) mask |= 1;
    if (m & Qt::ControlModifier) mask |= 2;
    if (m & Qt::AltModifier) mask |= 4;
    return mask;
}

int16_t VirtualKey(int key, Qt::KeyboardModifiers m) {
    if (m & Qt::KeypadModifier) {
        // The pad's 5 gives 0x65, while the 5 of the main row gives '5' (0x35) further down.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return static_cast<int16_t>(0x60 + key - Qt::Key_0);
        switch (key) {
            case Qt::Key_Asterisk:
                return 0x6A;
            case Qt::Key_Plus:
                return 0x6B;
            case Qt::Key_Minus:
                return 0x6D;
            // The pad's decimal key yields a period or a comma depending on the keyboard layout,
            // so both give one code.
            case Qt::Key_Period:
            case Qt::Key_Comma:
                return 0x6E;
            case Qt::Key_Slash:
                return 0x6F;
            case Qt::Key_Enter:
                return 0x0D;
            default:
                break;  // the pad's navigation keys (NumLock off) are the ordinary ones
        }
    }
    // Qt reports the same key for a letter with or without Shift, so the result is the capital's
    // code either way.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>('A' + key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>('0' + key - Qt::Key_0);
    // F1 gives 0x70, F5 gives 0x74 and F24 gives 0x87.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<int16_t>(0x70 + key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return 0x08;
        // Qt reports Shift+Tab as Backtab. Both are the one Tab key here, and the Shift shows in
        // ShiftMask.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 0x09;
        case Qt::Key_Clear:
            return 0x0C;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Shift:
            return 0x10;
        case Qt::Key_Control:
            return 0x11;
        case Qt::Key_Alt:
            return 0x12;
        case Qt::Key_Pause:
            return 0x13;
        case Qt::Key_CapsLock:
            return 0x14;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Print:
            return 0x2C;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        case Qt::Key_NumLock:
            return 0x90;
        case Qt::Key_ScrollLock:
            return 0x91;
        // The punctuation keys of a US keyboard, shifted or not.
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return 0xBA;
        // A plus that gets this far is the shifted equals key, since the pad's has already
        // returned 0x6B. The minus, comma, period and slash below likewise rely on the keypad
        // block having run first.
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return 0xBB;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return 0xBC;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return 0xBD;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return 0xBE;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return 0xBF;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return 0xC0;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return 0xDB;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return 0xDC;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return 0xDD;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return 0xDE;
        // Shifted digits arrive as their symbols; the key is the digit's.
        case Qt::Key_Exclam:
            // The character '1' is 0x31, the same code the digit range above gives for an
            // unshifted 1, so Shift does not change the key reported.
            return '1';
        case Qt::Key_At:
            return '2';
        case Qt::Key_NumberSign:
            return '3';
        case Qt::Key_Dollar:
            return '4';
        case Qt::Key_Percent:
            return '5';
        case Qt::Key_AsciiCircum:
            return '6';
        case Qt::Key_Ampersand:
            return '7';
        // Only the asterisk typed with Shift+8 reaches this case; the pad's multiply key has
        // returned 0x6A.
        case Qt::Key_Asterisk:
            return '8';
        case Qt::Key_ParenLeft:
            return '9';
        case Qt::Key_ParenRight:
            return '0';
        // Zero means there is no code for the key, as with letters outside A to Z, so a caller has
        // to be ready for it.
        default:
            return 0;
    }
}

}  // namespace qtviews
