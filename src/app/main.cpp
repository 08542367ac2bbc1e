#include "app/ZandrelApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ZandrelApp zandrel;
    return zandrel.run();
}
