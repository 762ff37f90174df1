#include "setup/model/CComando.h"

#include "platform/win/numbers.h"
#include "setup/model/CGrupo.h"
#include "setup/model/Helpers.h"

#include <string_view>
#include <utility>

namespace {

// The number of a valid mnemonic (checked by IsValidMnemonic), else 0.
uint16_t MnemonicNumber(const std::string& mnemonic)
{
    if (mnemonic.size() < 3)
        return 0;
    return ParseItemNumber(std::string_view(mnemonic).substr(2)).value_or(0);
}

char MnemonicLetter(const std::string& mnemonic, size_t index)
{
    return index < mnemonic.size() ? mnemonic[index] : '\0';
}

}  // namespace

// ---- CComando ----------------------------------------------------------------

CComando::CComando(const std::string& mnemonic, uint16_t accessLevel, uint16_t affectsParameters,
                   std::string idSercos, std::string idCanopen, std::string idModbus, std::string name,
                   std::string description, uint16_t commandDelay, uint16_t listed)
    : CItemRegulador(MnemonicNumber(mnemonic), accessLevel, affectsParameters, std::move(idSercos), std::move(name),
                     std::move(description), std::move(idCanopen), std::move(idModbus)),
      m_GroupLetter(MnemonicLetter(mnemonic, 0)),
      m_KindLetter(MnemonicLetter(mnemonic, 1)),
      m_CommandDelay(commandDelay),
      m_Flags(static_cast<uint16_t>(listed & 0x1))
{
}

bool CComando::IsValidMnemonic(const std::string& mnemonic)
{
    return mnemonic.size() >= 3 && ParseItemNumber(std::string_view(mnemonic).substr(2)).has_value();
}

std::string CComando::GetMnemonic() const
{
    std::string mnemonic{m_GroupLetter, m_KindLetter};
    mnemonic += win::FormatUnsigned(GetNumber());
    return mnemonic;
}

// ---- CCommandList ----------------------------------------------------------------

bool CCommandList::AddLine(const std::string& line)
{
    std::string rest = line;
    const std::string mnemonic = GetNextToken(rest, ',');
    if (!CComando::IsValidMnemonic(mnemonic))
        return false;
    const uint16_t accessLevel = TextToUShort(GetNextToken(rest, ','), 10);
    const uint16_t affectsParameters = TextToUShort(GetNextToken(rest, ','), 10);
    std::string name = GetNextToken(rest, ',');
    std::string description = GetNextToken(rest, ',');
    const uint16_t commandDelay = TextToUShort(GetNextToken(rest, ','), 10);
    m_Commands.push_back(std::make_unique<CComando>(mnemonic, accessLevel, affectsParameters, std::string(),
                                                    std::string(), std::string(), std::move(name),
                                                    std::move(description), commandDelay, 1));
    return true;
}

bool CCommandList::AddFromFields(const std::string& mnemonic, const std::string& idSercos,
                                 const std::string& idModbus, const std::string& idCanopen, int writeAccessLevel,
                                 int, int affectsParameters, const std::string& name,
                                 const std::string& description, int commandDelay, int listed)
{
    if (!CComando::IsValidMnemonic(mnemonic))
        return false;
    // Two's complement low bits: a write level of -1 (none given) needs level 3.
    const auto accessLevel = static_cast<uint16_t>(static_cast<unsigned>(writeAccessLevel) & 0x3);
    const auto affects = static_cast<uint16_t>(static_cast<unsigned>(affectsParameters) & 0x3);
    m_Commands.push_back(std::make_unique<CComando>(mnemonic, accessLevel, affects, idSercos, idCanopen, idModbus,
                                                    name, description, static_cast<uint16_t>(commandDelay),
                                                    static_cast<uint16_t>(listed & 0x1)));
    return true;
}

CComando* CCommandList::FindByMnemonic(const std::string& mnemonic) const
{
    const int index = IndexOf(mnemonic);
    return index < 0 ? nullptr : m_Commands[static_cast<size_t>(index)].get();
}

int CCommandList::IndexOf(const std::string& mnemonic) const
{
    for (size_t i = 0; i < m_Commands.size(); ++i)
        if (m_Commands[i]->GetMnemonic() == mnemonic)
            return static_cast<int>(i);
    return -1;
}

CComando* CCommandList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_Commands[static_cast<size_t>(index)].get();
}

// ---- Identifier lookups of CGroupList ------------------------------------------

namespace {

constexpr uint32_t kIdnSetMask = 0x7000;
constexpr int kIdnSetShift = 12;

std::string VariableMnemonic(char groupLetter, const CVariable& variable)
{
    std::string mnemonic{groupLetter, variable.GetKindLetter()};
    mnemonic += win::FormatUnsigned(variable.GetNumber());
    return mnemonic;
}

// Walks every item in lookup order; the first one whose identifier (read by
// idOf) equals id gives its mnemonic, parameters with set for a set >= 0.
template <typename IdOf>
std::string MnemonicOfId(const CGroupList& groups, const std::string& id, int set, IdOf idOf)
{
    if (id.empty())
        return std::string();
    for (int g = 0; g < groups.GetGroupCount(); ++g) {
        const CGrupo* group = groups.GetGroupAt(g);
        const CParameterList& parameters = group->GetParameters();
        for (int i = 0; i < parameters.GetSize(); ++i) {
            const CParametro* parameter = parameters.GetAt(i);
            if (idOf(*parameter) == id)
                return parameter->GetMnemonic(group->GetLetter(), set);
        }
        const CVariableList& variables = group->GetVariables();
        for (int i = 0; i < variables.GetSize(); ++i) {
            const CVariable* variable = variables.GetAt(i);
            if (idOf(*variable) == id)
                return VariableMnemonic(group->GetLetter(), *variable);
        }
    }
    return std::string();
}

std::string SercosIdOf(const CItemRegulador& item)
{
    return item.GetIDSercos();
}

std::string ModbusIdOf(const CItemRegulador& item)
{
    return item.GetIDModbus();
}

}  // namespace

std::string CGroupList::GetMnemonicOfSercosIdn(const std::string& idn) const
{
    // A text that is no 16-bit number names no item: read leniently it would
    // be identifier 0, or a number above 65535 another item's identifier.
    const std::optional<uint16_t> number = ParseItemNumber(idn);
    if (!number)
        return std::string();
    const int set = static_cast<int>((*number & kIdnSetMask) >> kIdnSetShift);
    const std::string id = win::FormatUnsigned(*number & ~kIdnSetMask);
    return MnemonicOfId(*this, id, set, SercosIdOf);
}

std::string CGroupList::GetMnemonicOfSercosId(const std::string& id) const
{
    return MnemonicOfId(*this, id, -1, SercosIdOf);
}

std::string CGroupList::GetMnemonicOfModbusId(const std::string& id) const
{
    return MnemonicOfId(*this, id, -1, ModbusIdOf);
}
