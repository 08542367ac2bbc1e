#include "ProgramPipeline.h"

#include "controller/GameControllerManager.h"
#include "interfaces/NullInputOutput.h"
#include "output/KeyboardSimulator.h"
#include "platform/qt/QtFileSystemProbe.h"
#include "platform/sdl/SdlControllerServices.h"
#include "platform/x11/XTestOutput.h"
#include "store/MappingStore.h"
#include "support/ManagerParts.h"

ProgramPipeline::ProgramPipeline()
    : m_controllers(createSdlControllerServices(QString())), m_output(createXTestOutput()) {
    m_hasXTest = static_cast<bool>(m_output);
    if (!m_output) {
        m_output = std::make_unique<NullInputOutput>();
    }
    m_files = std::make_unique<QtFileSystemProbe>();
    const testing_support::ManagerParts parts{*m_controllers, *m_files, m_localization};
    m_keyboard = parts.makeKeyboard(*m_output);
    m_manager = parts.makeManager(*m_keyboard);
    m_manager->updateMappings(MappingStore::defaultMappings());
}

ProgramPipeline::~ProgramPipeline() {
    m_manager.reset();
    m_keyboard.reset();
}
