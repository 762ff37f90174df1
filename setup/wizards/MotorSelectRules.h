#pragma once
// The motor selection: what the motor page's button opens, the list of the
// two motor dialogs (single reference 173, one per set 391), selection by
// the typed motor text, the motor's data, and what OK writes.
#include "setup/ui/MotorDialogs.h"

#include <optional>
#include <string>
#include <vector>

class CMotor;
class CMotorList;

namespace setup {

// What the motor page asks of its drive. ReadVar reports its own failure.
class MotorPageDrive {
public:
    virtual ~MotorPageDrive() = default;
    virtual int ConnectionStatus() = 0;
    virtual bool HasItem(const std::string& mnemonic) = 0;
    virtual bool ReadVar(const std::string& mnemonic, std::string& value) = 0;
    // False when the drive has no such parameter (set 0).
    virtual bool ParameterText(const std::string& mnemonic, std::string& value) = 0;
    virtual double RatedCurrent() = 0;
};

// The motor button (1285) of the motor page: the dialog 173 request in
// mode 0, or none (a failed RV7 read, or no MP1 on a drive with RV7).
// Offline the dialog is for drive 0 with empty texts and rating -1.
std::optional<MotorDialogRequest> MotorPageRequest(MotorPageDrive& drive, int driveIndex);

// The texts of group 10 that stand for stored references.
struct MotorSpecialTexts {
    std::string zero;      // text 9: "0"
    std::string unknown;   // text 11: "UNKNOWN"
    std::string standard;  // text 12: "DEFAULT"
    std::string second;    // text 13: "DEFAULT2"
};

struct MotorListFacts {
    MotorDialogKind dialog = MotorDialogKind::Single;
    int mode = 0;
    bool mcDrive = false;  // a motion-controller drive
    std::string rv7Text;   // the drive's hardware text; when set it is the only motor
    std::vector<std::string> codes;  // the catalogue's motors of the drive's kind, any order
    int versionNumber = 0;
    bool asynchronous = false;
};

// The entries in their order: text 9 (mode 0, not a motion-controller
// drive), the RV7 text or the catalogue sorted byte-wise, text 11 (mode 0,
// not a motion-controller drive; dialog 391 only for asynchronous motors),
// text 12 from version 608, text 13 from 621.
std::vector<std::string> MotorListEntries(const MotorListFacts& facts, const MotorSpecialTexts& texts);
// The codes of the catalogue's motors of a kind (0 synchronous, 1
// asynchronous), in catalogue order.
std::vector<std::string> CatalogueCodes(const CMotorList& motors, int kind);
// The drive's motor file is read first when it keeps one and the catalogue
// has no motor of its kind.
bool NeedsMotorFileRead(bool keepsMotorFile, bool hasMotorsOfKind);

// The entry the typed text selects: the first that begins, ignoring case,
// with the text before its second point less one character (with one point
// the text before it less one; with none the whole text); a text beginning
// with a point selects 0, as does no match. -1 for an empty list.
int SelectByMotorText(const std::vector<std::string>& entries, const std::string& motorText);

// Dialog 391 shows its set grid for versions 610-699 and above 800.
bool ShowsSetGrid(int versionNumber);

// The motor data of dialog 173, controls 1243-1246; "?" for a missing
// motor or a value 0. A synchronous motor hides 1245 and 1246.
struct MotorDataTexts {
    std::string text1243, text1244, text1245, text1246;
    bool showsSecondPair = false;
};
MotorDataTexts MotorDataFor(const CMotor* motor, bool asynchronous);

// The reference a chosen text stores: a special entry's reference, else
// the text itself. zeroListed: text 9 is one of the list's entries.
std::string StoredReference(const std::string& text, const MotorSpecialTexts& texts, bool zeroListed);

// What OK does.
struct MotorWrite {
    int set;
    std::string reference;
};
struct MotorOkPlan {
    std::vector<MotorWrite> writes;  // MP1 of these sets, in order
    std::optional<std::string> initMotor;  // InitMotorParameters with this reference
    bool rereadStream = false;  // all parameters read again by stream
    bool runGC10 = false;       // the command bar runs GC10
};
struct MotorOkFacts {
    int mode = 0;
    bool connectedAtOpening = false;
    int paramReadMode = 0;  // the drive record's; 2 reads by stream
    bool zeroListed = false;
};
MotorOkPlan SingleMotorOk(const std::string& motorText, const MotorOkFacts& facts, const MotorSpecialTexts& texts);
// setTexts: column 1 of the set grid's eight rows; fewer (an unbound grid)
// plans nothing.
MotorOkPlan PerSetMotorOk(const std::vector<std::string>& setTexts, const MotorOkFacts& facts,
                          const MotorSpecialTexts& texts);

}  // namespace setup
