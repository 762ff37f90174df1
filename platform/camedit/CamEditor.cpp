#include "platform/camedit/CamEditor.h"

#include "platform/win/textfile.h"

#include "platform/win/numbers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace camedit {

namespace {

constexpr int kMinZoom = 25;
constexpr int kMaxZoom = 1600;

std::map<std::string, ControlFactory>& Factories()
{
    static std::map<std::string, ControlFactory> factories = {
        {kCamEditorName, [](QWidget* parent) -> CamEditorControl* { return new CamEditor(parent); }}};
    return factories;
}

}  // namespace

std::string CamEditorControl::RequestTempFolder()
{
    if (!events_.tempFolder)
        return {};
    std::vector<uint8_t> buffer(260, 0);
    events_.tempFolder(buffer);
    const auto end = std::find(buffer.begin(), buffer.end(), 0);
    return std::string(buffer.begin(), end);
}

void RegisterControl(const std::string& name, ControlFactory factory)
{
    if (factory)
        Factories()[name] = std::move(factory);
    else
        Factories().erase(name);
}

CamEditorControl* CreateControl(const std::string& name, QWidget* parent)
{
    auto it = Factories().find(name);
    return it == Factories().end() ? nullptr : it->second(parent);
}

// The curve of the profile; a click adds a point where it is.
class CamCurve : public QWidget {
public:
    explicit CamCurve(CamEditor* editor) : QWidget(editor), editor_(editor)
    {
        setObjectName(QStringLiteral("CamCurve"));
        setMinimumSize(240, 160);
    }

    QRectF Range() const
    {
        const auto& points = editor_->Profile().points;
        if (points.empty())
            return {0, 0, 360, 100};
        double x0 = points.front().master, x1 = x0, y0 = points.front().slave, y1 = y0;
        for (const CamPoint& p : points) {
            x0 = std::min(x0, p.master);
            x1 = std::max(x1, p.master);
            y0 = std::min(y0, p.slave);
            y1 = std::max(y1, p.slave);
        }
        if (x1 - x0 < 1e-9)
            x1 = x0 + 1;
        if (y1 - y0 < 1e-9)
            y1 = y0 + 1;
        const double scale = 100.0 / editor_->Zoom();
        const QPointF centre((x0 + x1) / 2, (y0 + y1) / 2);
        const double w = (x1 - x0) * 1.1 * scale, h = (y1 - y0) * 1.1 * scale;
        return {centre.x() - w / 2, centre.y() - h / 2, w, h};
    }
    QPointF ToScreen(double master, double slave) const
    {
        const QRectF r = Range();
        return {(master - r.left()) / r.width() * width(), height() - (slave - r.top()) / r.height() * height()};
    }
    CamPoint ToProfile(QPointF at) const
    {
        const QRectF r = Range();
        return {r.left() + at.x() / width() * r.width(), r.top() + (height() - at.y()) / height() * r.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        const CamProfile& profile = editor_->Profile();
        if (profile.points.empty())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = Range();
        for (int x = 0; x <= width(); ++x) {
            const double master = r.left() + x * r.width() / std::max(1, width());
            const QPointF at(x, ToScreen(master, SlaveAt(profile, master)).y());
            if (x == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(path);
        painter.setPen(palette().color(QPalette::Text));
        for (const CamPoint& p : profile.points)
            painter.drawEllipse(ToScreen(p.master, p.slave), 3, 3);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        CamProfile changed = editor_->Profile();
        const CamPoint point = ToProfile(event->position());
        auto at = std::lower_bound(changed.points.begin(), changed.points.end(), point,
                                   [](const CamPoint& a, const CamPoint& b) { return a.master < b.master; });
        changed.points.insert(at, point);
        editor_->SetProfile(changed);
    }

private:
    CamEditor* editor_;
};

CamEditor::CamEditor(QWidget* parent) : CamEditorControl(parent)
{
    setObjectName(QString::fromLatin1(kCamEditorName));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    interpolation_ = new QComboBox(this);
    interpolation_->setObjectName(QStringLiteral("Interpolation"));
    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName(QStringLiteral("Points"));
    table_->verticalHeader()->hide();
    table_->setMinimumWidth(220);
    left->addWidget(interpolation_);
    left->addWidget(table_);
    curve_ = new CamCurve(this);
    layout->addLayout(left);
    layout->addWidget(curve_, 1);
    ApplyTexts();
    Show();
    connect(table_, &QTableWidget::cellChanged, this, [this](int row, int) { TableEdited(row); });
    connect(interpolation_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_ || index < 0)
            return;
        CamProfile changed = profile_;
        changed.interpolation = index == 1 ? Interpolation::Smooth : Interpolation::Linear;
        SetProfile(changed);
    });
}

std::string CamEditor::Text(int id) const
{
    return EditorTextOf(language_, id);
}

void CamEditor::ApplyTexts()
{
    showing_ = true;
    table_->setHorizontalHeaderLabels({QString::fromUtf8(Text(kTextMaster).c_str()), QString::fromUtf8(Text(kTextSlave).c_str())});
    const int index = interpolation_->currentIndex();
    interpolation_->clear();
    interpolation_->addItem(QString::fromUtf8(Text(kTextLinear).c_str()));
    interpolation_->addItem(QString::fromUtf8(Text(kTextSmooth).c_str()));
    interpolation_->setCurrentIndex(index < 0 ? 0 : index);
    showing_ = false;
}

void CamEditor::Show()
{
    showing_ = true;
    interpolation_->setCurrentIndex(profile_.interpolation == Interpolation::Smooth ? 1 : 0);
    // One empty row at the end takes a new point.
    table_->setRowCount(static_cast<int>(profile_.points.size()) + 1);
    for (int row = 0; row < table_->rowCount(); ++row)
        for (int column = 0; column < 2; ++column) {
            QString text;
            if (row < static_cast<int>(profile_.points.size())) {
                const CamPoint& p = profile_.points[static_cast<size_t>(row)];
                text = QString::fromStdString(win::FormatDouble(column == 0 ? p.master : p.slave, 10));
            }
            table_->setItem(row, column, new QTableWidgetItem(text));
        }
    showing_ = false;
    curve_->update();
}

void CamEditor::TableEdited(int editedRow)
{
    if (showing_)
        return;
    // Only the edited row is read: the others keep their points exactly (the
    // table shows them rounded to 10 digits).
    CamProfile changed = profile_;
    const int count = static_cast<int>(profile_.points.size());
    if (editedRow >= 0 && editedRow < table_->rowCount()) {
        const QTableWidgetItem* m = table_->item(editedRow, 0);
        const QTableWidgetItem* s = table_->item(editedRow, 1);
        const std::optional<double> master = m ? win::ParseDouble(m->text().toStdString()) : std::nullopt;
        const std::optional<double> slave = s ? win::ParseDouble(s->text().toStdString()) : std::nullopt;
        const bool cleared = m && s && m->text().isEmpty() && s->text().isEmpty();
        const bool both = master.has_value() && slave.has_value();
        const CamPoint point{master.value_or(0.0), slave.value_or(0.0)};
        if (editedRow < count) {
            // A bad entry keeps the point; both cells emptied remove it.
            if (both)
                changed.points[static_cast<size_t>(editedRow)] = point;
            else if (cleared)
                changed.points.erase(changed.points.begin() + editedRow);
        } else if (both) {
            changed.points.push_back(point);
        }
    }
    if (changed == profile_) {
        // A refused entry of a point goes back to the point; the new row
        // keeps what is typed until both numbers are there.
        if (editedRow < static_cast<int>(profile_.points.size()))
            Show();
        return;
    }
    SetProfile(changed);
}

void CamEditor::SetProfile(const CamProfile& profile)
{
    if (profile == profile_)
        return;
    undo_.push_back(profile_);
    redo_.clear();
    profile_ = profile;
    Show();
}

int16_t CamEditor::NewProject()
{
    SetProfile({});
    RaiseStatus(kStatusInfo, Text(kTextNewProject));
    return 1;
}

int16_t CamEditor::OpenProject(const std::string& path)
{
    ReadError error;
    const std::optional<std::string> bytes = win::ReadFileBytes(path);
    std::optional<CamProfile> profile = bytes ? ReadProject(*bytes, &error) : std::nullopt;
    if (!profile) {
        const std::string where = bytes ? " (" + std::to_string(error.line) + ": " + error.what + ")" : "";
        RaiseStatus(kStatusError, Text(kTextNotOpened) + " " + path + where);
        return 0;
    }
    undo_.clear();
    redo_.clear();
    profile_ = std::move(*profile);
    Show();
    RaiseStatus(kStatusDone, Text(kTextOpened) + " " + path);
    return 1;
}

int16_t CamEditor::SaveProject(const std::string& path)
{
    std::string reason;
    if (path.empty() || !win::SaveFileSafely(path, WriteProject(profile_), &reason)) {
        RaiseStatus(kStatusError, Text(kTextNotSaved) + " " + path + (reason.empty() ? "" : " (" + reason + ")"));
        return 0;
    }
    RaiseStatus(kStatusDone, Text(kTextSaved) + " " + path);
    return 1;
}

int16_t CamEditor::ValidateProfile()
{
    switch (CheckProfile(profile_)) {
    case ProfileFault::None:
        RaiseStatus(kStatusDone, Text(kTextValid));
        return 1;
    case ProfileFault::TooFewPoints:
        RaiseStatus(kStatusError, Text(kTextTooFewPoints));
        return 0;
    case ProfileFault::MastersNotRising:
        RaiseStatus(kStatusError, Text(kTextMastersNotRising));
        return 0;
    case ProfileFault::NotFinite:
        RaiseStatus(kStatusError, Text(kTextNotFinite));
        return 0;
    case ProfileFault::TooManyPoints:
        RaiseStatus(kStatusError, Text(kTextTooManyPoints));
        return 0;
    }
    return 0;
}

int32_t CamEditor::ZoomIn()
{
    zoom_ = std::min(kMaxZoom, zoom_ * 2);
    curve_->update();
    return zoom_;
}

int32_t CamEditor::ZoomOut()
{
    zoom_ = std::max(kMinZoom, zoom_ / 2);
    curve_->update();
    return zoom_;
}

int32_t CamEditor::Undo()
{
    if (undo_.empty()) {
        RaiseStatus(kStatusInfo, Text(kTextNothingToUndo));
        return 0;
    }
    redo_.push_back(profile_);
    profile_ = undo_.back();
    undo_.pop_back();
    Show();
    return static_cast<int32_t>(undo_.size());
}

int32_t CamEditor::Redo()
{
    if (redo_.empty()) {
        RaiseStatus(kStatusInfo, Text(kTextNothingToRedo));
        return 0;
    }
    undo_.push_back(profile_);
    profile_ = redo_.back();
    redo_.pop_back();
    Show();
    return static_cast<int32_t>(redo_.size());
}

int32_t CamEditor::SetLanguage(const std::string& language)
{
    language_ = language;
    ApplyTexts();
    return 1;
}

int16_t CamEditor::ConfigureCamFiles(int32_t count, const uint32_t* values, const std::vector<std::string>& files,
                                     const std::string& camFile)
{
    if (count < 0 || static_cast<size_t>(count) > files.size() || static_cast<size_t>(count) > kMaxCams ||
        (count > 0 && values == nullptr)) {
        RaiseStatus(kStatusError, Text(kTextCamFileNotBuilt) + " " + camFile);
        return 0;
    }
    std::vector<CamEntry> cams;
    for (int32_t i = 0; i < count; ++i) {
        const std::string& path = files[static_cast<size_t>(i)];
        const std::optional<std::string> bytes = path.empty() ? std::nullopt : win::ReadFileBytes(path);
        std::optional<CamProfile> profile = bytes ? ReadProject(*bytes) : std::nullopt;
        if (!profile) {
            RaiseStatus(kStatusError, Text(kTextCamFileNoProject) + " " + std::to_string(i + 1) + ": " + path);
            return 0;
        }
        cams.push_back({values[i], std::move(*profile)});
    }
    std::string reason;
    if (camFile.empty() || !win::SaveFileSafely(camFile, WriteCamFile(cams), &reason)) {
        RaiseStatus(kStatusError, Text(kTextCamFileNotBuilt) + " " + camFile);
        return 0;
    }
    RaiseStatus(kStatusDone, Text(kTextCamFileBuilt) + " " + camFile);
    return 1;
}

const char* EditorTextOf(const std::string& language, int id)
{
    static const char* const kEnglish[kEditorTextCount] = {
        "Master", "Slave", "Linear", "Smooth", "New cam project.", "Cam project opened:", "Cam project saved:",
        "The cam project could not be opened:", "The cam project could not be saved:", "The cam profile is valid.",
        "The cam profile needs at least two points.", "The master positions must rise from point to point.",
        "A point is not a number.", "The cam profile has too many points.", "Cam file built:",
        "The cam project of cam could not be read", "The cam file could not be built:", "Nothing to undo.", "Nothing to redo."};
    static const char* const kSpanish[kEditorTextCount] = {
        "Maestro", "Esclavo", "Lineal", "Suave", "Proyecto de levas nuevo.", "Proyecto de levas abierto:",
        "Proyecto de levas guardado:", "No se pudo abrir el proyecto de levas:", "No se pudo guardar el proyecto de levas:",
        "El perfil de leva es válido.", "El perfil de leva necesita al menos dos puntos.",
        "Las posiciones del maestro deben crecer de un punto al siguiente.", "Un punto no es un número.",
        "El perfil de leva tiene demasiados puntos.", "Fichero de levas creado:", "No se pudo leer el proyecto de la leva",
        "No se pudo crear el fichero de levas:", "Nada que deshacer.", "Nada que rehacer."};
    static const char* const kBasque[kEditorTextCount] = {
        "Nagusia", "Menpekoa", "Lineala", "Leuna", "Kamen proiektu berria.", "Kamen proiektua irekita:",
        "Kamen proiektua gordeta:", "Ezin izan da kamen proiektua ireki:", "Ezin izan da kamen proiektua gorde:",
        "Kamen profila baliozkoa da.", "Kamen profilak gutxienez bi puntu behar ditu.",
        "Nagusiaren posizioek puntuz puntu gora egin behar dute.", "Puntu bat ez da zenbaki bat.",
        "Kamen profilak puntu gehiegi ditu.", "Kamen fitxategia sortuta:", "Ezin izan da kamaren proiektua irakurri",
        "Ezin izan da kamen fitxategia sortu:", "Ez dago desegiteko ezer.", "Ez dago berregiteko ezer."};
    if (id < 0 || id >= kEditorTextCount)
        return "";
    if (language == "CASTELLANO")
        return kSpanish[id];
    if (language == "EUSKERA")
        return kBasque[id];
    return kEnglish[id];
}

}  // namespace camedit
