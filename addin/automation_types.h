#pragma once

// What the header that widl generates from mirelo.idl expects of the base IDL it
// imports: the system's own declarations of IUnknown, IDispatch, IPictureDisp and
// the automation types (see automation_types.idl).
#include <windows.h>
#include <oaidl.h>
#include <ocidl.h>
#include <olectl.h>
