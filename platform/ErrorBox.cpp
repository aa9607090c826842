#include "ErrorBox.h"

#include <QMessageBox>

#include "PlainText.h"

namespace vcl {

std::unique_ptr<QMessageBox> NewStopBox(QWidget* owner, const QString& caption,
                                        const BoxMessage& message) {
    QWidget* const window = owner ? owner->window() : nullptr;
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption, QString(),
                                             QMessageBox::Ok, window);
    // The format goes first, so that the label never reads the text as markup.
    const BoxText shown = PlainBoxText(message);
    box->setTextFormat(shown.Format);
    box->setText(shown.Text);
    return box;
}

void ShowStopBox(QWidget* owner, const QString& caption, const BoxMessage& message) {
    NewStopBox(owner, caption, message)->exec();
}

} // namespace vcl
