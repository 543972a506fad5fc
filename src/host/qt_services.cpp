/*
 * Backs the platform's message box, screen size and text measuring with Qt's dialogs, primary
 * screen and font metrics.
 */
#include "host/qt_services.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>

#include "host/style.h"

namespace host {

void QtMessageBox::show(const std::string& text, const std::string& title) {
    // Without a parent callback the box is owned by whichever window is active, which may be none.
    QWidget* owner = parent ? parent() : QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, owner);
    // Plain text keeps any markup in the message from being rendered.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

platform::ScreenSize QtScreen::size() const {
    QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen the size is left default-constructed.
    if (!s)
        return {};
    QSize sz = s->size();
    return {sz.width(), sz.height()};
}

platform::TextSize QtTextMeasure::measure(const std::string& text, const platform::FontSpec& font,
                                          int wrapWidth) const {
    QFontMetrics fm(qtFont(font));
    const QString t = qtText(text);
    // A positive wrap width gives a box of that width and 1 << 20 pixels high, so only word wrap
    // decides the height; otherwise only the text's own line breaks do.
    const QSize s =
        wrapWidth > 0 ? fm.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap, t).size()
                      : fm.size(0, t);
    return {s.width(), s.height()};
}

}  // namespace host
