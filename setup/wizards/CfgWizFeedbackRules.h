#pragma once
// Page 2.1 of the configuration wizard (dialog 171): the drive's external
// position feedback. GP10 switches it on; PP115 bit 0 chooses a linear
// scale or a rotary encoder, bit 1 distance-coded reference marks, bit 5
// the negative mark; presets write the mark distances NP166 and NP165.
// Which controls are shown and enabled is one view state computed from the
// page's inputs. Plain functions; the page in ui/ calls them.
#include "setup/wizards/SetupPages.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace setup {

constexpr int kFbDialog = 171, kFbTextGroup = 41, kFbLabelGroup = 33;
constexpr int kFbMasterCheck = 1100, kFbGp10Grid = 1686, kFbLayoutCombo = 1648, kFbMarksCheck = 1104,
              kFbNegativeMarkCheck = 1109, kFbOwnNp118Check = 1385, kFbEncoderCombo = 1279;
constexpr int kFbLinearPeriodGrid = 1367, kFbRotaryPeriodGrid = 1371, kFbNp118Grid = 1106, kFbNp131Grid = 1101,
              kFbNp132Grid = 1102, kFbNp133Grid = 1103, kFbLinearFixedGrid = 1368, kFbLinearVariableGrid = 1364,
              kFbRotaryFixedGrid = 1373, kFbRotaryVariableGrid = 1372;
constexpr int kFbLinearPicture = 1358, kFbRotaryPicture = 1354, kFbGearPicture = 1356, kFbMotorLabel = 1312;
// Labels of the two combos, texts of dialog 171.
constexpr int kFbLayoutLabel = 1313, kFbEncoderLabel = 1314;
// Grid 1686: the item's name and its listed value's text, no value.
constexpr int kFbGp10GridStyle = 33;
// Texts of group 33: the motor label, then the two layouts.
constexpr int kFbMotorText = 11, kFbLinearText = 12, kFbRotaryText = 13;

constexpr int kBitmapLinearMarks = 173, kBitmapLinearPlain = 209, kBitmapRotaryMarks = 172, kBitmapRotaryPlain = 208;

// The page's grids in the order they are bound, each on the active set.
const PageTable& CfgWizFeedbackPage();
// The grids in the order a refresh shows them (controls).
const std::vector<int>& FeedbackRefreshOrder();
// The sixteen controls the master switch enables.
const std::vector<int>& FeedbackMasterControls();

// ---- PP115 ----

// PP115's value from its text: base 2 for a bit-field parameter (binary
// digits only, blanks around allowed), else the leading decimal number.
// None when the text is not such a number.
std::optional<uint32_t> Pp115Value(const std::string& text, bool bitKind);
// The text a PP115 control writes: every bit the change does not name is
// kept up to the parameter's length; a bit-field parameter gets binary
// digits padded to its length times 8. None when the current text is not
// a number: nothing is written.
std::optional<std::string> Pp115WriteText(const std::string& currentText, bool bitKind, int lengthBytes,
                                          BitChange change);
// Combo 1648: entry 0 (linear) sets bit 0, entry 1 (rotary) clears it.
BitChange Pp115LayoutChange(int entry);
// The three PP115 controls from a value.
struct Pp115Controls {
    int layoutEntry;    // 0 linear (bit 0 set), 1 rotary
    bool marks;         // 1104, bit 1
    bool negativeMark;  // 1109, bit 5
};
Pp115Controls Pp115ControlsFor(uint32_t value);

// ---- Encoder presets (1279) ----

struct EncoderPreset {
    const char* text;
    const char* np166;  // null: nothing is written
    const char* np165;
};
const std::vector<EncoderPreset>& EncoderPresets();
constexpr int kEncoderOwnEntry = 3;  // "...": the distances as entered

// ---- The gear picture (1356) ----

// c, d: NP131 and NP132 (encoder to ball screw); e, f: NP121 and NP122
// (motor to ball screw).
int GearBitmap(int64_t c, int64_t d, int64_t e, int64_t f);

// ---- View state ----

struct FeedbackInputs {
    bool gp10Readable = true;  // GP10 found and a number
    bool master = false;       // 1100 checked
    bool pp115Readable = true; // PP115 found and a number
    bool marks = false;        // 1104 checked
    int layoutEntry = 0;       // 1648: 0 linear, 1 rotary (ignored without PP115)
    bool encoderShown = false; // 1279 as it stands
    int encoderEntry = -1;
    bool ownNp118 = false;     // 1385 checked
    std::string np131Text, np132Text;  // grids 1101, 1102
    std::string np121Text, np122Text;  // active set; empty when missing
};

struct ControlState {
    bool shown = true;
    bool enabled = true;
    bool operator==(const ControlState&) const = default;
};

struct FeedbackView {
    bool linear = true;
    std::map<int, ControlState> controls;  // every control of the page by id
    int encoderEntry = -1;                 // the combo's selection afterwards
    int linearBitmap = kBitmapLinearPlain;
    int rotaryBitmap = kBitmapRotaryPlain;
    std::optional<int> gearBitmap;  // none: the picture stays as it is
};
FeedbackView FeedbackViewFor(const FeedbackInputs& in);

// What NP118 receives when it follows NP117 (linear layout, 1385
// unchecked) after the user edited NP117 or unchecked 1385: NP117's text,
// or none when nothing is to be written.
std::optional<std::string> Np118FollowText(bool linear, bool ownNp118, const std::string& np117Text,
                                           const std::string& np118Text);
// 1385 when the page becomes active: checked while the two differ.
inline bool OwnNp118Checked(const std::string& np117Text, const std::string& np118Text)
{
    return np117Text != np118Text;
}

}  // namespace setup
