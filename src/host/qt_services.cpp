#include "host/qt_services.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace host {

void QtMessageBox::show(const std::string& text, const std::string& title) {
    QWidget* owner = parent ? parent() : QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

platform::ScreenSize QtScreen::size() const {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return {};
    QSize sz = s->size();
    return {sz.width(), sz.height()};
}

}  // namespace host
