#include "ProgramPipeline.h"

#include "controller/GameControllerManager.h"
#include "output/KeyboardSimulator.h"
#include "platform/NullInputOutput.h"
#include "platform/qt/QtFileSystemProbe.h"
#include "platform/sdl/SdlControllerServices.h"
#include "platform/x11/XTestOutput.h"
#include "store/MappingStore.h"

ProgramPipeline::ProgramPipeline()
    : m_controllers(createSdlControllerServices(QString())), m_output(createXTestOutput()) {
    m_hasXTest = static_cast<bool>(m_output);
    if (!m_output) {
        m_output = std::make_unique<NullInputOutput>();
    }
    m_keyboard = std::make_unique<KeyboardSimulator>(*m_output, m_localization);
    m_files = std::make_unique<QtFileSystemProbe>();
    m_manager = std::make_unique<GameControllerManager>(
        ControllerManagerServices{*m_controllers, *m_keyboard, m_keyboard->held(), *m_files, m_localization});
    m_manager->updateMappings(MappingStore::defaultMappings());
}

ProgramPipeline::~ProgramPipeline() {
    m_manager.reset();
    m_keyboard.reset();
}
