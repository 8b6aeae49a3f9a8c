// The yardstick of a start: a process that opens one empty window, paints it once and ends.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(720, 1280);
    window.show();
    window.repaint();
    QTimer::singleShot(0, &application, &QApplication::quit);
    return application.exec();
}
