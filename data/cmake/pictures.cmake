# The program's picture set, drawn by tools/pictures from data/pictures/pictures.txt:
#   program/pellorin.rcc         the program's resource pictures (button strips, tips, stamps, ...)
#   program/photo/Standard/...   the default picture set (scrambled ".jp_" files per resolution)
set(_pic_manifest ${CMAKE_SOURCE_DIR}/data/pictures/pictures.txt)
set(_pic_work ${CMAKE_BINARY_DIR}/pictures)
set(_pic_stamp ${_pic_work}/pictures.stamp)
add_custom_command(
  OUTPUT ${_pic_stamp} ${PELLORIN_PROGRAM_DIR}/pellorin.rcc
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_pic_work}/out
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:pellorin_pictures> ${_pic_manifest} ${_pic_work}/out Standard
  COMMAND $<TARGET_FILE:Qt6::rcc> --binary --no-compress -o ${PELLORIN_PROGRAM_DIR}/pellorin.rcc
          ${_pic_work}/out/pellorin.qrc
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${_pic_work}/out/photo ${PELLORIN_PROGRAM_DIR}/photo
  COMMAND ${CMAKE_COMMAND} -E touch ${_pic_stamp}
  DEPENDS pellorin_pictures ${_pic_manifest}
  WORKING_DIRECTORY ${_pic_work}
  COMMENT "program folder: picture set and resource pictures" VERBATIM)
add_custom_target(pellorin_picture_set DEPENDS ${_pic_stamp})
add_dependencies(pellorin_program pellorin_picture_set)

# The empty test database (\Database\client.db), made from data/schema/client.sql. A demo run's
# rows stay until the schema changes.
set(_db_file ${PELLORIN_PROGRAM_DIR}/Database/client.db)
add_custom_command(
  OUTPUT ${_db_file}
  COMMAND $<TARGET_FILE:pellorin_database> ${PELLORIN_PROGRAM_DIR}
  DEPENDS pellorin_database ${CMAKE_SOURCE_DIR}/data/schema/client.sql
  COMMENT "program folder: Database/client.db" VERBATIM)
add_custom_target(pellorin_client_database DEPENDS ${_db_file})
add_dependencies(pellorin_program pellorin_client_database)
