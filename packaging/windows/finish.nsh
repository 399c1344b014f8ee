; What uninstall.exe leaves to others once its uninstaller has succeeded: its own file, which
; Windows keeps while it runs, the folder, which holds that file, and then the uninstall entry.
;
; A hidden cmd.exe does it after uninstall.exe has ended. It waits for that on its standard
; input, a pipe whose only writing end this process holds: Windows closes that end when the
; process ends, and cmd's read returns. No delay to guess, nothing polled, and no file of its
; own to leave behind: delay-until-reboot removal would need administrator rights.
;
; The command runs in $TEMP, so that it holds no folder that it removes. The entry goes only
; when uninstall.exe has gone; a folder that holds files of the user's stays, as RMDir leaves it.
; %LOCALAPPDATA%\Programs, which the first per-user installer makes, goes only if it is empty.

!define CREATE_NO_WINDOW 0x08000000
!define STARTF_USESTDHANDLES 0x100
!define HANDLE_FLAG_INHERIT 1

Function StartFinish
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $7
  ; SECURITY_ATTRIBUTES: nLength, lpSecurityDescriptor, bInheritHandle. The reading end ($2)
  ; is inherited; the writing end ($3) stays this process's alone.
  System::Call '*(&l4, p 0, i 1) p .r1'
  System::Call 'kernel32::CreatePipe(*p .r2, *p .r3, p r1, i 0) i .r4'
  System::Free $1
  ${If} $4 = 0
    SetErrorLevel 4
    Abort "No pipe for the end of the uninstall."
  ${EndIf}
  System::Call 'kernel32::SetHandleInformation(p r3, i ${HANDLE_FLAG_INHERIT}, i 0)'

  StrCpy $1 '"$SYSDIR\cmd.exe" /d /q /s /c "set /p ended= & \
    del /f /q "$INSTDIR\uninstall.exe" & \
    rd "$INSTDIR" & \
    rd "$LOCALAPPDATA\Programs" & \
    if not exist "$INSTDIR\uninstall.exe" reg delete "HKCU\${UNINSTALL_KEY}" /f"'
  ; STARTUPINFOW: cb, lpReserved, lpDesktop, lpTitle, dwX, dwY, dwXSize, dwYSize,
  ; dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags, wShowWindow, cbReserved2,
  ; lpReserved2, hStdInput, hStdOutput, hStdError.
  System::Call '*(&l4, p 0, p 0, p 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, \
    i ${STARTF_USESTDHANDLES}, &i2 0, &i2 0, p 0, p r2, p 0, p 0) p .r5'
  ; PROCESS_INFORMATION: hProcess, hThread, dwProcessId, dwThreadId.
  System::Call '*(p 0, p 0, i 0, i 0) p .r6'
  System::Call 'kernel32::CreateProcessW(p 0, w r1, p 0, p 0, i 1, i ${CREATE_NO_WINDOW}, \
    p 0, w "$TEMP", p r5, p r6) i .r4'
  System::Call 'kernel32::CloseHandle(p r2)'
  System::Free $5
  ${If} $4 = 0
    System::Free $6
    SetErrorLevel 4
    Abort "cmd.exe did not start to end the uninstall."
  ${EndIf}
  System::Call '*$6(p .r5, p .r7)'
  System::Call 'kernel32::CloseHandle(p r5)'
  System::Call 'kernel32::CloseHandle(p r7)'
  System::Free $6
  ; The writing end ($3) is never closed: the end of this process closes it.
  Pop $7
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd
