# AX_CHECK_WIDGET: look for the widget library.
AC_DEFUN([AX_CHECK_WIDGET],
[AC_MSG_CHECKING([for widget])
AC_CHECK_LIB([widget], [widget_init],
  [AC_MSG_RESULT([yes])],
  [AC_MSG_ERROR([widget is required])])
])
