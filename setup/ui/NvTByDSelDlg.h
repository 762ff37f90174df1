#pragma once
// The oscilloscope's time base (template 360): samples (edit 1632) and the
// sample period in ms (edit 1633), with the time per division (1635) as it
// was when the dialog opened. OK refuses zero samples and periods outside
// the open range 0 to 2147483647 ("Incorrect value") and stays open.
#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;

class NvTByDSelDlg : public QDialog {
public:
    static constexpr int kDialogId = 360;

    explicit NvTByDSelDlg(QWidget* parent);
    ~NvTByDSelDlg() override;

    void SetSamples(uint32_t samples) { samples_ = samples; }
    void SetPeriod(double period) { period_ = period; }
    uint32_t GetSamples() const { return samples_; }
    double GetPeriod() const { return period_; }

    // Writes the values and the time per division; exec does it first.
    void Populate();
    int exec() override;

private:
    void OnOk();

    uint32_t samples_ = 0;
    double period_ = 0.0;
    QLineEdit* samplesEdit_;
    QLineEdit* periodEdit_;
    QLabel* perDivision_;
};
