#pragma once
// The Settings dialog: shows the draft of the settings and passes every edit
// to the Settings commands.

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

    // Captions from the controls; texts, check marks and the Apply button from
    // the draft.
    void refresh();

protected:
    void done(int result) override;

private:
    void run(const std::function<void(Program&)>& command);

    Program& program_;
    QGroupBox* languageFrame_ = nullptr;
    QGroupBox* converterFrame_ = nullptr;
    QLineEdit* converterPath_ = nullptr;
    QLineEdit* languageName_ = nullptr;
    QPushButton* languageBrowse_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* converterBrowse_ = nullptr;
    QCheckBox* boxes_[5] = {};
};

} // namespace pictavo
