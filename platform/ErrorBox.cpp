#include "platform/ErrorBox.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "platform/AccessibleWidget.h"
#include "platform/PlainText.h"

namespace vcl {

namespace {

// The box's sentence, said by a screen reader with the button it is read
// with, never as a loose label of the box: presented as the box opens, it
// would be lost whenever the reader takes the box's window for one it has
// already shown (Orca 43 does after a click it handles late).

class MessageAccessible : public AccessibleWidget {
public:
    explicit MessageAccessible(QLabel* label) : AccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return AccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto related = AccessibleWidget::relations(match);
        const auto* box = qobject_cast<QMessageBox*>(widget()->window());
        if ((match & QAccessible::Labelled) && box && box->defaultButton())
            related.append({QAccessible::queryAccessibleInterface(box->defaultButton()),
                            QAccessible::Labelled});
        return related;
    }
};

// The caption as a voice reads it: speech-dispatcher reads a dash or an
// underscore between words as "dash" or "line" ("linear dash transform").
QString SpokenCaption(QString caption) {
    for (QChar& c : caption) {
        if (c == QLatin1Char('-') || c == QLatin1Char('_'))
            c = QLatin1Char(' ');
    }
    return caption;
}

// Told apart by the name QMessageBox gives it as it makes it: an interface is
// made, and kept, as soon as the label's text is set.
QAccessibleInterface* MessageFactory(const QString&, QObject* object) {
    if (auto* label = qobject_cast<QLabel*>(object);
        label && label->objectName() == QLatin1String("qt_msgbox_label"))
        return new MessageAccessible(label);
    return nullptr;
}

} // namespace

std::unique_ptr<QMessageBox> NewStopBox(QWidget* owner, const QString& caption,
                                        const BoxMessage& message) {
    static const bool installed = [] {
        QAccessible::installFactory(MessageFactory);
        return true;
    }();
    (void)installed;
    QWidget* const window = owner ? owner->window() : nullptr;
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption, QString(),
                                             QMessageBox::Ok, window);
    // The format goes first, so that the label never reads the text as markup.
    const BoxText shown = PlainBoxText(message);
    box->setTextFormat(shown.Format);
    box->setText(shown.Text);
    box->setDefaultButton(QMessageBox::Ok);
    // The stop icon says what it means to a screen reader too, through its
    // accessible interface: an accessible name set while the box is not yet
    // shown would keep the box out of the screen reader's tree.
    if (auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        icon->setProperty(StopIconProperty, true);
    box->button(QMessageBox::Ok)->setAccessibleDescription(SpokenBoxText(message).Text);
    // The eye reads the caption in the title bar; the ear gets the same words.
    box->setAccessibleName(SpokenCaption(caption));
    return box;
}

void ShowStopBox(QWidget* owner, const QString& caption, const BoxMessage& message) {
    NewStopBox(owner, caption, message)->exec();
}

} // namespace vcl
