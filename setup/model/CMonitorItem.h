#pragma once
// One entry of the watch list: the mnemonic the user typed, the descriptor
// item it names (not owned), the entry's kind and the axis it belongs to.
#include <cstdint>
#include <string>

class CItemRegulador;

class CMonitorItem {
public:
    // Kind 1 marks an entry whose raw value text its item converts.
    static constexpr int32_t kConvertedKind = 1;

    CMonitorItem() = default;
    CMonitorItem(const CMonitorItem&) = default;
    CMonitorItem& operator=(const CMonitorItem&) = default;
    virtual ~CMonitorItem() = default;

    void Set(const std::string& mnemonic, CItemRegulador* item, int32_t kind, int32_t axis);

    std::string GetMnemonic() const { return m_Mnemonic; }
    CItemRegulador* GetItem() const { return m_Item; }
    int32_t GetKind() const { return m_Kind; }
    int32_t GetAxis() const { return m_Axis; }

    // The raw text without blanks at both ends. A kind-1 entry shows it
    // through its variable's conversion (raw text to shown text); a kind-1
    // entry without an item gives an empty text, one whose item is no
    // variable the trimmed text.
    std::string FormatValue(const std::string& rawText) const;

private:
    int32_t m_Axis = 1;
    std::string m_Mnemonic;
    CItemRegulador* m_Item = nullptr;
    int32_t m_Kind = 2;
};
