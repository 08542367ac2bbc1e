# Which folder may include which. Every include is written from src/ ("controller/GameControllerManager.h"),
# but no library compiles with src/ itself on its include path: each gets a root of its own in the build
# tree that holds only the folders of its row below (links into the source tree), so an include of any
# other folder fails to build. A row lists what the folder uses directly; what those use comes with them.
# Without X11 (ZANDREL_WITH_X11=OFF) there is no platform/x11 and the composition root's row lacks it.
#
#                   folder      may include
zandrel_may_include(model       interfaces)          # the settings store behind the language choice
zandrel_may_include(interfaces  model)               # the interfaces speak in the model's keys and buttons
zandrel_may_include(common      model)               # the kernel's key codes of the model's keys
zandrel_may_include(resources   common)
zandrel_may_include(store       model interfaces common)
zandrel_may_include(output      model interfaces common)
zandrel_may_include(controller  model interfaces common output)
zandrel_may_include(system      model interfaces common)
zandrel_may_include(ui          model controller output store system common resources)
zandrel_may_include(platform/sdl     model interfaces common)
zandrel_may_include(platform/x11     model interfaces common)
zandrel_may_include(platform/uinput  model interfaces common)
zandrel_may_include(platform/wayland)
zandrel_may_include(platform/portal  model interfaces common)
zandrel_may_include(platform/qt      model interfaces common)
# The composition root sees everything.
zandrel_may_include(app model store controller output system ui interfaces common resources platform/sdl
                        platform/uinput platform/wayland platform/portal platform/qt ${ZANDREL_X11_FOLDERS})
