#pragma once

// The interface between the program and the plug-in "labelcodes". It is plain C so that the two
// binaries share no C++ object layout: the plug-in exports one entry, which the program calls
// with a registrar; the plug-in hands each of its methods over by its declaration string.

extern "C" {

struct LabelcodesRegistrar {
    void* context;
    // declaration: the method's declaration string; function: its address, to be cast by the
    // program to the signature that the declaration names.
    void (*registerMethod)(void* context, const char* declaration, void (*function)());
    // A control class by name, with a factory the program calls to make one.
    void (*registerControl)(void* context, const char* name, void* (*factory)(void* parent));
};

// Returns the number of methods registered, or a negative number when the registrar is unusable.
typedef int (*LabelcodesEntryFunction)(const LabelcodesRegistrar* registrar);

}

#define LABELCODES_ENTRY_NAME "labelcodes_register"
