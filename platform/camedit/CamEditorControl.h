#pragma once
// The cam editor control as a host sees it: made by name, a widget, its
// methods by number with their arguments and results, and its two events,
// which it raises on the user-interface thread, also while a method runs.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace camedit {

inline constexpr const char* kCamEditorName = "VCamEditor";

// Status kinds of the status event.
inline constexpr int32_t kStatusInfo = 0;
inline constexpr int32_t kStatusDone = 1;
inline constexpr int32_t kStatusError = 2;

class CamEditorControl : public QWidget {
public:
    struct Events {
        // Event 1: a status message (UTF-8).
        std::function<void(int32_t kind, const std::string& text)> status;
        // Event 2: the host writes the program's temporary folder (UTF-8,
        // zero-ended) into the buffer.
        std::function<void(std::vector<uint8_t>& buffer)> tempFolder;
    };
    using QWidget::QWidget;
    void SetEvents(Events events) { events_ = std::move(events); }

    // Paths and names are UTF-8. Results: 1 done, 0 not (the control has
    // said why in a status event), except where noted.
    virtual int16_t NewProject() = 0;                                   // method 1
    virtual int16_t OpenProject(const std::string& path) = 0;           // method 2
    virtual int16_t SaveProject(const std::string& path) = 0;           // method 3
    virtual int16_t ValidateProfile() = 0;                              // method 4
    virtual int32_t ZoomIn() = 0;                                       // method 7: the zoom in percent
    virtual int32_t ZoomOut() = 0;                                      // method 8: the zoom in percent
    virtual int32_t Undo() = 0;                                         // method 9: changes left to undo
    virtual int32_t Redo() = 0;                                         // method 10: changes left to redo
    virtual int32_t SetLanguage(const std::string& language) = 0;       // method 11
    virtual int16_t ConfigureCamFiles(int32_t count, const uint32_t* values, const std::vector<std::string>& files,
                                      const std::string& camFile) = 0;  // method 12

protected:
    void RaiseStatus(int32_t kind, const std::string& text)
    {
        if (events_.status)
            events_.status(kind, text);
    }
    // The temporary folder, or empty when the host gave none.
    std::string RequestTempFolder();

private:
    Events events_;
};

using ControlFactory = std::function<CamEditorControl*(QWidget* parent)>;
// A factory by name; the editor of this folder is registered as
// kCamEditorName from the start. Null removes one.
void RegisterControl(const std::string& name, ControlFactory factory);
// Null when no control of the name is known.
CamEditorControl* CreateControl(const std::string& name, QWidget* parent);

}  // namespace camedit
