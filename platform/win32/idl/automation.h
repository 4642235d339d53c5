#pragma once

// What the headers that widl generates expect of the base IDL they import: the
// system's own declarations of IUnknown, IDispatch, IPictureDisp and the automation
// types (see automation.idl).
#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>
#include <olectl.h>
