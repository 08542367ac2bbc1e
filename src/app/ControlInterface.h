#pragma once

#include "common/ApplicationId.h"

#include <QString>

// The running program's control interface on the session bus: the service (ControlService) and its callers
// (ControlClient, the command line) name it from here.
//
//   bus name   org.zandrel.Zandrel (the application id; owning it is what makes a process the one instance)
//   object     /org/zandrel/Zandrel
//   interface  org.zandrel.Zandrel1
//     Toggle(), SetEnabled(b), Show(), Quit()
//     SetMapping(s button, s target, as modifiers, s behavior), RemoveMapping(s button): raw values, as
//     mapping_arguments (MappingArguments.h) reads them; a bad one is answered with InvalidArgs
//     Enabled (b, read-only), Controller (s, read-only: the attached controller's name, "" when none),
//     both announced with org.freedesktop.DBus.Properties.PropertiesChanged
namespace control_interface {

#define ZANDREL_CONTROL_INTERFACE ZANDREL_APP_ID "1"

inline QString serviceName() {
    return QStringLiteral(ZANDREL_APP_ID);
}
inline QString objectPath() {
    return QStringLiteral("/org/zandrel/Zandrel");
}
inline QString interfaceName() {
    return QStringLiteral(ZANDREL_CONTROL_INTERFACE);
}

}  // namespace control_interface
