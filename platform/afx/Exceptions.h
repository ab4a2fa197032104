// MFC's exception classes, as plain C++ exceptions.
//
// Stands in for CException and the two kinds the module lets pass to the host: the
// archive's end-of-file (and bad-format) exception, and memory exhaustion. MFC throws
// pointers and callers call Delete(); here they are thrown by value and caught by reference.
// They are exported so that a host and a module built apart agree on their types.
#pragma once

#include "CString.h"

#include <exception>
#include <string>

class __attribute__((visibility("default"))) CException : public std::exception {
public:
   explicit CException(std::string what) : m_what(std::move(what)) {}
   const char* what() const noexcept override { return m_what.c_str(); }

private:
   std::string m_what;
};

class __attribute__((visibility("default"))) CArchiveException : public CException {
public:
   enum Cause {
      none,
      genericException,
      readOnly,
      endOfFile, // the archive ended inside a value
      writeOnly,
      badIndex,
      badClass,
      badSchema,
   };
   CArchiveException(Cause cause, std::string what) : CException(std::move(what)), m_cause(cause) {}
   Cause m_cause;
};

class __attribute__((visibility("default"))) CFileException : public CException {
public:
   enum Cause { none, genericException, fileNotFound, accessDenied, diskFull, endOfFile };
   CFileException(Cause cause, CString fileName, std::string what)
       : CException(std::move(what)), m_cause(cause), m_strFileName(std::move(fileName))
   {
   }
   Cause m_cause;
   CString m_strFileName;
};

class __attribute__((visibility("default"))) CMemoryException : public CException {
public:
   CMemoryException() : CException("out of memory") {}
};
