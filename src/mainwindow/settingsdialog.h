#pragma once
// The Settings dialog: shows the controls "Form2.*" and passes every edit to
// the Settings commands.

// Qt
#include <QDialog>

// std
#include <functional>

#include "app/program.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace pictavo {

class SettingsDialog final : public QDialog {
public:
    SettingsDialog(Program& program, QWidget* parent);

    // Captions, texts, check marks and the Apply button from the controls.
    void refresh();

protected:
    void done(int result) override;

private:
    void run(const std::function<void(Program&)>& command);

    Program& program_;
    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command5_ = nullptr;
    QCheckBox* checks_[5] = {};
};

} // namespace pictavo
