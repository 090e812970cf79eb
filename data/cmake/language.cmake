# The language database \setup\language.db (table lang_quorvel), from data/language/texts.csv,
# and the tablets' copy \setup\TabletLanguage.db (the same table).
set(_lang_src ${CMAKE_CURRENT_SOURCE_DIR}/language/texts.csv)
set(_lang_out ${PELLORIN_PROGRAM_DIR}/setup/language.db)
set(_tablet_out ${PELLORIN_PROGRAM_DIR}/setup/TabletLanguage.db)
add_custom_command(OUTPUT ${_lang_out} ${_tablet_out}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PELLORIN_PROGRAM_DIR}/setup
                   COMMAND langdb ${_lang_src} ${_lang_out}
                   COMMAND langdb ${_lang_src} ${_tablet_out}
                   DEPENDS langdb ${_lang_src} COMMENT "program folder: setup/language.db" VERBATIM)
add_custom_target(pellorin_language DEPENDS ${_lang_out} ${_tablet_out})
add_dependencies(pellorin_program pellorin_language)
