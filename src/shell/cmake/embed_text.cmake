# cmake -DINPUT=file -DOUTPUT=file.cc -DNAME=kSymbol -P embed_text.cmake
# Writes a C++ source defining ts::shell::<NAME> as the text of INPUT.
file(READ "${INPUT}" text)
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "namespace ts::shell {\nextern const char ${NAME}[];\n"
  "const char ${NAME}[] = R\"TS_TEXT(${text})TS_TEXT\";\n}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
