#pragma once
// One value typed (template 163, edit 1096), digits only when asked.
#include <QDialog>

#include <string>

class QLineEdit;

class NvSingleInput : public QDialog {
public:
    static constexpr int kDialogId = 163;

    explicit NvSingleInput(QWidget* parent);
    ~NvSingleInput() override;

    void SetCaption(const std::string& caption) { caption_ = caption; }
    void SetValue(const std::string& value) { value_ = value; }
    void SetDigitsOnly(bool digitsOnly) { digitsOnly_ = digitsOnly; }
    std::string GetValue() const { return value_; }

    int exec() override;

private:
    bool digitsOnly_ = false;
    std::string value_;
    std::string caption_;
    QLineEdit* edit_;
};
