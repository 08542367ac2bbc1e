// The memory and start-up floor: the least Qt Widgets program with a window of the program's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(1100, 800);
    window.show();
    return application.exec();
}
