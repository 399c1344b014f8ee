; Finds a running copy of the installed program before the installer or the uninstaller
; changes anything. Windows refuses to replace or delete the file of a running program, and the
; setup would then half happen.
;
; The file itself tells: while a process runs it, it cannot be opened for writing, whatever path
; the process was started by (other letter case, an 8.3 name, a subst drive, a link, or under
; Wine the drive that maps the Unix root). A process's image path names the same file in too
; many ways to compare, and its volume's serial number, which with the file's index would name
; it, is under Wine that of the drive by which Wine reaches the file.
;
; Asks the user to close it, with Retry and Cancel. Cancel, and silent mode (/S) at once,
; quit with exit code 3, nothing changed.

!define PROGRAM_RUNNING_EXIT_CODE 3

!define GENERIC_WRITE 0x40000000
!define FILE_SHARE_ANY 7
!define OPEN_EXISTING 3
!define INVALID_HANDLE_VALUE -1
!define ERROR_SHARING_VIOLATION 32

!macro DEFINE_PROGRAM_CHECKS PREFIX
; $0 "running" when $INSTDIR\udpline.exe is in use, else empty. Any share mode of ours: only
; another's that keeps out writers, as a running program's image does, makes the open fail.
Function ${PREFIX}FindRunningProgram
  Push $1
  Push $2
  StrCpy $0 ""
  ; In a register, not in the call's text, which the plug-in parses.
  StrCpy $1 "$INSTDIR\udpline.exe"
  System::Call 'kernel32::CreateFileW(w r1, i ${GENERIC_WRITE}, i ${FILE_SHARE_ANY}, p 0, \
    i ${OPEN_EXISTING}, i 0, p 0) p .r1 ?e'
  Pop $2
  ${If} $1 P<> ${INVALID_HANDLE_VALUE}
    System::Call 'kernel32::CloseHandle(p r1)'
  ${ElseIf} $2 = ${ERROR_SHARING_VIOLATION}
    StrCpy $0 "running"
  ${EndIf}
  Pop $2
  Pop $1
FunctionEnd

Function ${PREFIX}RequireProgramClosed
  Push $0
  ${Do}
    Call ${PREFIX}FindRunningProgram
    ${If} $0 == ""
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "udpline is running from $INSTDIR.$\r$\n$\r$\nClose it, then choose Retry." \
      /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${PROGRAM_RUNNING_EXIT_CODE}
    Quit
    retry:
  ${Loop}
  Pop $0
FunctionEnd
!macroend
