# The CTest fixture "x11": one Xvfb display for the whole run, started before the first test that
# requires it and stopped after the last. Test programs reach it through TAM_LANCEUR_X11, which
# sets DISPLAY (see tam_test's X11 option).
set(TAM_X11_ETAT ${CMAKE_BINARY_DIR}/harness/x11)
set(TAM_LANCEUR_X11 bash ${CMAKE_CURRENT_LIST_DIR}/x11.sh lancer ${TAM_X11_ETAT} CACHE INTERNAL "")

add_test(NAME harnais_x11_demarrer COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/x11.sh demarrer ${TAM_X11_ETAT})
set_tests_properties(harnais_x11_demarrer PROPERTIES FIXTURES_SETUP x11)
add_test(NAME harnais_x11_arreter COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/x11.sh arreter ${TAM_X11_ETAT})
set_tests_properties(harnais_x11_arreter PROPERTIES FIXTURES_CLEANUP x11)

pkg_check_modules(TAM_X11_TESTS REQUIRED IMPORTED_TARGET x11 xtst)
add_library(tam_harnais_x11 STATIC ${CMAKE_CURRENT_LIST_DIR}/x11_outils.cpp)
target_link_libraries(tam_harnais_x11 PUBLIC PkgConfig::TAM_X11_TESTS)
