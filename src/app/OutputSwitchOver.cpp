#include "app/OutputSwitchOver.h"

#include "app/AppMessages.h"
#include "common/PrintLine.h"
#include "output/HeldOutput.h"

namespace {

const QString kUinputName = QStringLiteral("uinput");

}  // namespace

OutputSwitchOver::OutputSwitchOver(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_watch(m_services.node) {
    connect(&m_watch, &WritableNodeWatch::becameWritable, this, &OutputSwitchOver::nodeBecameWritable);
}

void OutputSwitchOver::start() {
    if (m_services.output.name() != kUinputName) {
        m_watch.start();
    }
}

void OutputSwitchOver::nodeBecameWritable() {
    QString detail;
    auto uinput = m_services.makeUinput(&detail);
    if (!uinput) {
        // The backend's line said why; the node stays as it is until the program starts again.
        printLine(app_messages::inputOutputNotSwitched(m_services.node, m_services.output.name()));
        return;
    }
    const QString previous = m_services.output.name();
    m_services.output.switchTo(std::move(uinput));
    printLine(app_messages::inputOutputSwitched(m_services.output.name(), detail, previous));
    if (m_services.switched) {
        m_services.switched();
    }
}
