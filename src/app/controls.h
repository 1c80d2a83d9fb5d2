#pragma once
// The state of every control whose caption, check mark, enabled or visible
// state the program changes: the main window with its menus, the Settings
// dialog (names prefixed "Form2.") and the Channels dialog ("Form3."). The
// window draws itself from this; commands and tests only touch this.

// std
#include <map>
#include <string>

namespace pictavo {

struct ControlState {
    std::string caption; // a text box's text, a label's text
    bool enabled = true;
    bool visible = true;
    bool checked = false;
};

class Controls {
public:
    // Every control with its built-in caption and state.
    Controls();

    [[nodiscard]] const ControlState& get(const std::string& name) const;
    ControlState& operator[](const std::string& name);

    [[nodiscard]] const std::string& caption(const std::string& name) const { return get(name).caption; }
    void setCaption(const std::string& name, std::string caption) { (*this)[name].caption = std::move(caption); }
    [[nodiscard]] bool enabled(const std::string& name) const { return get(name).enabled; }
    void setEnabled(const std::string& name, bool enabled) { (*this)[name].enabled = enabled; }
    [[nodiscard]] bool checked(const std::string& name) const { return get(name).checked; }
    void setChecked(const std::string& name, bool checked) { (*this)[name].checked = checked; }
    [[nodiscard]] bool visible(const std::string& name) const { return get(name).visible; }
    void setVisible(const std::string& name, bool visible) { (*this)[name].visible = visible; }

    [[nodiscard]] const std::map<std::string, ControlState>& all() const { return controls_; }

private:
    std::map<std::string, ControlState> controls_;
};

// The name of recent-file entry 1..3.
[[nodiscard]] std::string RecentFileControl(int index);

// A caption as a title or a message shows it: without the "&" that marks its
// keyboard letter ("&&" is one "&").
[[nodiscard]] std::string PlainCaption(const std::string& caption);

} // namespace pictavo
