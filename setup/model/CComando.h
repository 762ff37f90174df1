#pragma once
// Drive commands (GC1, GC4, ...): named actions the command bar starts by
// writing to the drive and follows at the command's polling period; and the
// ordered list of one drive's commands, filled from the COMMAND.<lang> file
// or the items file.
#include "setup/model/CItemRegulador.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CComando : public CItemRegulador {
public:
    // The mnemonic's first two characters are the group and kind letters and
    // the rest its number (leading zeros allowed: GC01 is GC1). Access level
    // and second value keep their low 2 bits, the flags bit 0 of listed.
    // Callers check the mnemonic with IsValidMnemonic first; one whose number
    // is not 0-65535 would give number 0.
    CComando(const std::string& mnemonic, uint16_t accessLevel, uint16_t affectsParameters, std::string idSercos,
             std::string idCanopen, std::string idModbus, std::string name, std::string description,
             uint16_t commandDelay, uint16_t listed);

    // True when the text is two letters and a number 0-65535, so that the
    // command it makes is written to the drive under no other mnemonic.
    static bool IsValidMnemonic(const std::string& mnemonic);

    // Group letter, kind letter and the number without leading zeros.
    std::string GetMnemonic() const;
    char GetGroupLetter() const { return m_GroupLetter; }
    char GetKindLetter() const { return m_KindLetter; }
    // Milliseconds between the command bar's polls of the running command.
    uint16_t GetCommandDelay() const { return m_CommandDelay; }
    // Listed in the command bar.
    bool IsListed() const { return (m_Flags & 0x1) != 0; }

private:
    char m_GroupLetter = 0;
    char m_KindLetter = 0;
    uint16_t m_CommandDelay = 0;
    uint16_t m_Flags = 0;
};

class CCommandList {
public:
    CCommandList() = default;
    ~CCommandList() { RemoveAll(); }
    CCommandList(const CCommandList&) = delete;
    CCommandList& operator=(const CCommandList&) = delete;
    CCommandList(CCommandList&&) = default;
    CCommandList& operator=(CCommandList&&) = default;

    // A COMMAND.<lang> line: mnemonic, access level, second value, name,
    // description, polling period (comma fields; missing ones are empty or
    // 0). The command is listed. False, and nothing added, when the mnemonic
    // is not valid.
    bool AddLine(const std::string& line);
    // An items-file command: the write level's low 2 bits are the access
    // level (-1 gives 3); the read level is not used. False, and nothing
    // added, when the mnemonic is not valid.
    bool AddFromFields(const std::string& mnemonic, const std::string& idSercos, const std::string& idModbus,
                       const std::string& idCanopen, int writeAccessLevel, int readAccessLevel,
                       int affectsParameters, const std::string& name, const std::string& description,
                       int commandDelay, int listed);

    // The first command whose canonical mnemonic equals the text exactly.
    CComando* FindByMnemonic(const std::string& mnemonic) const;
    int IndexOf(const std::string& mnemonic) const;
    CComando* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(m_Commands.size()); }
    bool IsEmpty() const { return m_Commands.empty(); }
    void RemoveAll() { m_Commands.clear(); }

private:
    std::vector<std::unique_ptr<CComando>> m_Commands;
};
