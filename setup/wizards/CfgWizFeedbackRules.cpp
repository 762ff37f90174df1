#include "setup/wizards/CfgWizFeedbackRules.h"

#include "setup/model/Helpers.h"

#include <cctype>

namespace setup {

const PageTable& CfgWizFeedbackPage()
{
    static const PageTable page{kFbDialog,
                                kFbTextGroup,
                                "",
                                {{kFbGp10Grid, "GP10", true},
                                 {kFbRotaryPeriodGrid, "NP117", true},
                                 {kFbLinearPeriodGrid, "NP117", true},
                                 {kFbNp118Grid, "NP118", true},
                                 {kFbNp131Grid, "NP131", true},
                                 {kFbNp132Grid, "NP132", true},
                                 {kFbNp133Grid, "NP133", true},
                                 {kFbLinearFixedGrid, "NP165", true},
                                 {kFbLinearVariableGrid, "NP166", true},
                                 {kFbRotaryFixedGrid, "NP165", true},
                                 {kFbRotaryVariableGrid, "NP166", true}},
                                {}};
    return page;
}

const std::vector<int>& FeedbackRefreshOrder()
{
    static const std::vector<int> order = {kFbGp10Grid,          kFbLinearPeriodGrid,   kFbRotaryPeriodGrid,
                                           kFbNp118Grid,         kFbLinearFixedGrid,    kFbRotaryFixedGrid,
                                           kFbLinearVariableGrid, kFbRotaryVariableGrid, kFbNp131Grid,
                                           kFbNp132Grid,         kFbNp133Grid};
    return order;
}

const std::vector<int>& FeedbackMasterControls()
{
    static const std::vector<int> controls = {
        kFbEncoderCombo,     kFbMarksCheck,      kFbGp10Grid,        kFbNegativeMarkCheck,  kFbLinearPeriodGrid,
        kFbRotaryPeriodGrid, kFbNp118Grid,       kFbNp131Grid,       kFbNp132Grid,          kFbNp133Grid,
        kFbRotaryVariableGrid, kFbLinearVariableGrid, kFbRotaryFixedGrid, kFbLinearFixedGrid, kFbLayoutCombo,
        kFbOwnNp118Check};
    return controls;
}

// ---- PP115 ----

namespace {

int BitWidth(int lengthBytes)
{
    return lengthBytes == 1 ? 8 : lengthBytes == 2 ? 16 : 32;
}

}  // namespace

std::optional<uint32_t> Pp115Value(const std::string& text, bool bitKind)
{
    if (bitKind)
        return ParseBinary(text);
    const std::optional<int64_t> value = ParseLeadingInt(text);
    if (!value)
        return std::nullopt;
    return static_cast<uint32_t>(*value);
}

std::optional<std::string> Pp115WriteText(const std::string& currentText, bool bitKind, int lengthBytes,
                                          BitChange change)
{
    if (!bitKind)
        return BitControlText(currentText, change, lengthBytes);
    const std::optional<uint32_t> current = ParseBinary(currentText);
    if (!current)
        return std::nullopt;
    const std::optional<std::string> decimal = BitControlText(std::to_string(*current), change, lengthBytes);
    if (!decimal)
        return std::nullopt;
    return NumberToBinaryText(*decimal, BitWidth(lengthBytes), 10);
}

BitChange Pp115LayoutChange(int entry)
{
    return entry == 0 ? BitChange{Bit(0), 0} : BitChange{0, Bit(0)};
}

Pp115Controls Pp115ControlsFor(uint32_t value)
{
    return {(value & Bit(0)) ? 0 : 1, (value & Bit(1)) != 0, (value & Bit(5)) != 0};
}

// ---- Encoder presets ----

const std::vector<EncoderPreset>& EncoderPresets()
{
    static const std::vector<EncoderPreset> presets = {
        {"VELTO K,N,P,R", "1000", "1001"},
        {"VELTO T", "1000", "1001"},
        {"VELTO W", "2000", "2001"},
        {"...", nullptr, nullptr},
    };
    return presets;
}

// ---- Gear picture ----

int GearBitmap(int64_t c, int64_t d, int64_t e, int64_t f)
{
    // Rows: c = d, c > d, c < d; columns: e = f, e > f, e < f.
    static const int kBitmaps[3][3] = {{189, 193, 186}, {188, 191, 185}, {190, 192, 187}};
    const int row = c == d ? 0 : c > d ? 1 : 2;
    const int column = e == f ? 0 : e > f ? 1 : 2;
    return kBitmaps[row][column];
}

// ---- View state ----

FeedbackView FeedbackViewFor(const FeedbackInputs& in)
{
    FeedbackView view;
    // Without a readable PP115 the layout is the linear one.
    view.linear = !in.pp115Readable || in.layoutEntry == 0;
    const bool linear = view.linear;
    const bool master = in.master && in.gp10Readable;
    auto& c = view.controls;
    const auto show = [&c](int id, bool shown) { c[id].shown = shown; };

    for (int id : FeedbackMasterControls())
        c[id] = ControlState{true, master};
    c[kFbMasterCheck] = ControlState{true, in.gp10Readable};
    for (int id : {kFbLinearPicture, kFbRotaryPicture, kFbGearPicture, kFbMotorLabel, kFbLayoutLabel, kFbEncoderLabel})
        c[id] = ControlState{};

    // The layout.
    for (int id : {kFbLinearPeriodGrid, kFbLinearPicture, kFbNp118Grid, kFbOwnNp118Check})
        show(id, linear);
    for (int id : {kFbRotaryPeriodGrid, kFbRotaryPicture, kFbGearPicture, kFbMotorLabel, kFbNp131Grid, kFbNp132Grid,
                   kFbNp133Grid})
        show(id, !linear);

    // The reference-mark grids: NP166 always, NP165 with marks.
    show(kFbLinearVariableGrid, linear);
    show(kFbRotaryVariableGrid, !linear);
    show(kFbLinearFixedGrid, linear && in.marks);
    show(kFbRotaryFixedGrid, !linear && in.marks);

    // The gear picture, from numbers only.
    if (!linear) {
        const std::optional<int64_t> gearC = ParseLeadingInt(in.np131Text);
        const std::optional<int64_t> gearD = ParseLeadingInt(in.np132Text);
        if (gearC && gearD)
            view.gearBitmap = GearBitmap(*gearC, *gearD, ParseLeadingInt(in.np121Text).value_or(0),
                                         ParseLeadingInt(in.np122Text).value_or(0));
    }

    // The encoder combo: shown with marks in the linear layout, on "..."
    // each time it comes back.
    bool encoderShown = in.encoderShown;
    view.encoderEntry = in.encoderEntry;
    if (in.marks) {
        if (!encoderShown) {
            view.encoderEntry = kEncoderOwnEntry;
            if (linear)
                encoderShown = true;
        } else if (!linear) {
            encoderShown = false;
        }
        view.linearBitmap = kBitmapLinearMarks;
        view.rotaryBitmap = kBitmapRotaryMarks;
    } else {
        encoderShown = false;
    }
    show(kFbEncoderCombo, encoderShown);
    show(kFbEncoderLabel, encoderShown);

    if (master) {
        const bool preset = encoderShown && view.encoderEntry >= 0 && view.encoderEntry < kEncoderOwnEntry;
        for (int id : {kFbLinearFixedGrid, kFbRotaryFixedGrid, kFbLinearVariableGrid, kFbRotaryVariableGrid})
            c[id].enabled = !preset;
        c[kFbNegativeMarkCheck].enabled = in.marks;
        if (linear)
            c[kFbNp118Grid].enabled = in.ownNp118;
        // PP115's controls need a PP115 to change.
        if (!in.pp115Readable)
            for (int id : {kFbLayoutCombo, kFbMarksCheck, kFbNegativeMarkCheck})
                c[id].enabled = false;
    }
    return view;
}

std::optional<std::string> Np118FollowText(bool linear, bool ownNp118, const std::string& np117Text,
                                           const std::string& np118Text)
{
    if (!linear || ownNp118 || np117Text == np118Text)
        return std::nullopt;
    return np117Text;
}

}  // namespace setup
