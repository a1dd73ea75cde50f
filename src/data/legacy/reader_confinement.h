#pragma once

#include <QString>

namespace velorina {

// What confineReader put in place on this system.
struct ReaderConfinement {
    // The Landlock version of the kernel; 0 when it has none, and then files are not confined.
    int landlockVersion = 0;
    bool files = false;        // only source and output can be opened
    bool systemCalls = false;  // no network, no new process, no other program
};

// Confines the calling process for the rest of its life, before it reads a file that may
// have been made to take it over: it may open source only to read it and output (which
// must exist) only to read and write it, and no other file, not even to create one beside
// them (Landlock, where the kernel has it); it may open no network connection, start no
// other process or program, and look into no other process (a system-call filter). It
// keeps its threads, its memory and the files it had open.
ReaderConfinement confineReader(const QString& source, const QString& output);

}  // namespace velorina
