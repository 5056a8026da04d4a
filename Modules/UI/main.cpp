#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Kelvane");
    QApplication::setApplicationName("Tessaro4");
    QMainWindow window;
    window.setWindowTitle("Tessaro");
    window.resize(1280, 800);
    window.show();
    return application.exec();
}
