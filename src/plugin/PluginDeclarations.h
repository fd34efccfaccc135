/*
 * Builds the declaration strings at compile time from adjacent literals, which the compiler joins
 * into one. The argument list shared by the Barcode_ methods and the signatures of the class
 * methods are macros, because only literals, not constexpr pointers, can be joined this way. A
 * class method thus gets a bare string and a "Class." string from one spelling, and the two cannot
 * drift apart.
 */
#pragma once

// The declaration strings of the plug-in's methods, in one place for both sides: the plug-in
// registers each method under its string and the program binds it by the same string, byte for
// byte, so the two must never be spelt apart.

#define LABELCODES_BARCODE_ARGUMENTS \
    "(BarMainCode as String,size as integer,height as integer,bwrs as integer,hu as integer) as String"
// The script type is Integer, but the function behind it, LabelcodesAddressFunction, returns 64
// bits; a caller that binds it as a 32-bit function would cut the address.
#define LABELCODES_ADDRESS "Address(offset as Integer) as Integer"
// No parentheses and no result type: the declaration of a procedure without arguments.
#define LABELCODES_MAKE_RED "MakeRed"
#define LABELCODES_COLOR_COMPONENT "ColorComponent(v as integer) as integer"

namespace ambrel::labelcodes::declaration {

// Inline constants, so each including source file may define them without clashing at link time.
inline constexpr const char* CreateWidthString = "CreateWidthString(BarMainCode as String) as String";
inline constexpr const char* FaxDecode =
    "FaxDecode(graphicsObject as Graphics, FaxFile as String, Scale as String, Options as Integer) as Integer";
// The third pair of offsets comes before the second, as in LabelcodesRectXorFunction. All ten
// arguments are integers, so the compiler would not notice two of them swapped.
inline constexpr const char* Draw_RectXOR =
    "Draw_RectXOR(offx as integer,offy as integer,offx3 as integer,offy3 as integer,offx2 as integer,"
    "offy2 as integer,x as integer,y as integer,w as integer,h as integer) as Integer";
inline constexpr const char* SetFract_Enable = "SetFract_Enable(onoff as integer) as Integer";
inline constexpr const char* Get_Ports = "Get_Ports() as String";
inline constexpr const char* Delay_It = "Delay_It(tim as integer) as Integer";
inline constexpr const char* Print_Port = "Print_Port(TextOut as String) as Integer";
inline constexpr const char* Print_USB = "Print_USB(TextOut as String,len as integer) as Integer";
inline constexpr const char* PCXEncode = "PCXEncode(TextOut as String,len as integer) as String";
// Joined with the macro this reads "Barcode_EAN13(BarMainCode as String,size as integer,height as
// integer,bwrs as integer,hu as integer) as String", the order of LabelcodesBarcodeFunction.
inline constexpr const char* Barcode_EAN13 = "Barcode_EAN13" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_EAN8 = "Barcode_EAN8" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_ITF = "Barcode_ITF" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_Code39 = "Barcode_Code39" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_Code128 = "Barcode_Code128" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_ISBN = "Barcode_ISBN" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_Code93 = "Barcode_Code93" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_RoyalMail = "Barcode_RoyalMail" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_Postnet = "Barcode_Postnet" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_KIX = "Barcode_KIX" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_UPCa = "Barcode_UPCa" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_DYNIXCodabar = "Barcode_DYNIXCodabar" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_ISSN = "Barcode_ISSN" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_ISMN = "Barcode_ISMN" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_Codabar = "Barcode_Codabar" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_Plessey = "Barcode_Plessey" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_ITFNoCheck = "Barcode_ITFNoCheck" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* Barcode_EAN128 = "Barcode_EAN128" LABELCODES_BARCODE_ARGUMENTS;
inline constexpr const char* EAN128Encode = "EAN128Encode(TextOut as String) as String";
// The blank before the parenthesis is part of the string; removing it on one side alone would
// break a byte-for-byte match.
inline constexpr const char* Open_Drawer = "Open_Drawer (TextOut as String) as String";
inline constexpr const char* Get_Printers = "Get_Printers() as String";

// Methods of classes: registered under the class, bound as "Class.Method".
inline constexpr const char* MemoryBlockAddress = LABELCODES_ADDRESS;
inline constexpr const char* BoxMakeRed = LABELCODES_MAKE_RED;
inline constexpr const char* BoxColorComponent = LABELCODES_COLOR_COMPONENT;
// "MemoryBlock." plus the macro gives "MemoryBlock.Address(offset as Integer) as Integer".
inline constexpr const char* Address = "MemoryBlock." LABELCODES_ADDRESS;
inline constexpr const char* MakeRed = "Box." LABELCODES_MAKE_RED;
inline constexpr const char* ColorComponent = "Box." LABELCODES_COLOR_COMPONENT;

}  // namespace ambrel::labelcodes::declaration
