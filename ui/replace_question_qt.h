// Inside ui/ and its tests only: the question before something is replaced. Its default
// button is Cancel, so that Enter, pressed in a hurry, keeps what is there.
#pragma once

#include <QMessageBox>
#include <memory>
#include <string>

// The question, not yet shown: OK and Cancel, Cancel the default and the escape button.
std::unique_ptr<QMessageBox> MakeReplaceQuestion(QWidget* owner, const std::string& text);
