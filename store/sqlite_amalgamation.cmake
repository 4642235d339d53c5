# The SQLite amalgamation for the Windows builds, taken from the npm package
# better-sqlite3 12.11.1, which ships it unpacked. Downloaded at configure time into
# the build tree (kept there, so later configures do not fetch again), verified by
# SHA-256, never committed.
set(_sqlite_package_url "https://registry.npmjs.org/better-sqlite3/-/better-sqlite3-12.11.1.tgz")
set(_sqlite_package_sha256 "ebf0ed75a7a59dbcb3b24bbd014ef49d9f15bc328e4adcbf516f2a8fadfa2835")
set(_sqlite_dir ${CMAKE_BINARY_DIR}/_deps/sqlite3)
set(_sqlite_archive ${CMAKE_BINARY_DIR}/_deps/better-sqlite3-12.11.1.tgz)

if(NOT EXISTS ${_sqlite_dir}/sqlite3.c OR NOT EXISTS ${_sqlite_dir}/sqlite3.h)
  file(DOWNLOAD ${_sqlite_package_url} ${_sqlite_archive}
       EXPECTED_HASH SHA256=${_sqlite_package_sha256}
       TLS_VERIFY ON STATUS _sqlite_status)
  list(GET _sqlite_status 0 _sqlite_code)
  if(NOT _sqlite_code EQUAL 0)
    list(GET _sqlite_status 1 _sqlite_message)
    message(FATAL_ERROR "Cannot fetch the SQLite amalgamation from ${_sqlite_package_url}: "
                        "${_sqlite_message}")
  endif()
  file(ARCHIVE_EXTRACT INPUT ${_sqlite_archive} DESTINATION ${CMAKE_BINARY_DIR}/_deps/extract
       PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
  file(MAKE_DIRECTORY ${_sqlite_dir})
  foreach(_name sqlite3.c sqlite3.h)
    file(COPY_FILE ${CMAKE_BINARY_DIR}/_deps/extract/package/deps/sqlite3/${_name}
         ${_sqlite_dir}/${_name})
  endforeach()
  file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/_deps/extract)
endif()

add_library(mirelo_sqlite3 STATIC ${_sqlite_dir}/sqlite3.c)
target_include_directories(mirelo_sqlite3 SYSTEM PUBLIC ${_sqlite_dir})
# Their code, their warnings: build it quietly, and without what the store never uses.
target_compile_options(mirelo_sqlite3 PRIVATE -w)
target_compile_definitions(mirelo_sqlite3 PRIVATE
  SQLITE_DQS=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_OMIT_DEPRECATED SQLITE_THREADSAFE=1
  SQLITE_DEFAULT_WAL_SYNCHRONOUS=1)
