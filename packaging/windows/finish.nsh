; What uninstall.exe leaves to others once its uninstaller has succeeded: its own file, which
; Windows keeps while it runs, the folder, which holds that file, and then the uninstall entry.
;
; A copy of uninstall.exe in $TEMP does it, told the folder by an environment variable. It
; waits on a handle of uninstall.exe's process, which it inherits and which Windows signals
; when that process has ended: no delay to guess, nothing polled. The entry goes only when
; uninstall.exe has gone; a folder that holds files of the user's stays, as RMDir leaves it.
; %LOCALAPPDATA%\Programs, which the first per-user installer makes, goes only if it is empty.
;
; No shell is given a path: cmd expands %NAME% and obeys ^ & ( ) in its command line, and a
; folder's name, or the user name in the profile's path, may hold them. Only the copy's own
; file, last, is left to a hidden cmd.exe, which runs in $TEMP and deletes it by the name this
; code gave it. cmd waits for the copy's end on its standard input, a pipe whose only writing
; end the copy holds: Windows closes that end when the copy ends, and cmd's read returns.
; Delay-until-reboot removal would need administrator rights.

!define CREATE_NO_WINDOW 0x08000000
!define STARTF_USESTDHANDLES 0x100
!define HANDLE_FLAG_INHERIT 1
!define SYNCHRONIZE 0x00100000
!define INFINITE -1
!define END_FOLDER_VARIABLE "UDPLINE_UNINSTALLED_FOLDER"
!define END_PROCESS_VARIABLE "UDPLINE_UNINSTALL_PROCESS"

; Starts the program file $1 with the command line $2 and the standard input $3 (0 for none),
; with no window, in $TEMP, inheriting this process's inheritable handles. $4 is 0 when it
; did not start.
Function StartInTemp
  Push $5
  Push $6
  Push $7
  StrCpy $5 0
  ${If} $3 P<> 0
    StrCpy $5 ${STARTF_USESTDHANDLES}
  ${EndIf}
  ; STARTUPINFOW: cb, lpReserved, lpDesktop, lpTitle, dwX, dwY, dwXSize, dwYSize,
  ; dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags, wShowWindow, cbReserved2,
  ; lpReserved2, hStdInput, hStdOutput, hStdError.
  System::Call '*(&l4, p 0, p 0, p 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i r5, &i2 0, &i2 0, \
    p 0, p r3, p 0, p 0) p .r5'
  ; PROCESS_INFORMATION: hProcess, hThread, dwProcessId, dwThreadId.
  System::Call '*(p 0, p 0, i 0, i 0) p .r6'
  StrCpy $7 $TEMP
  System::Call 'kernel32::CreateProcessW(w r1, w r2, p 0, p 0, i 1, i ${CREATE_NO_WINDOW}, \
    p 0, w r7, p r5, p r6) i .r4'
  System::Free $5
  ${If} $4 <> 0
    System::Call '*$6(p .r5, p .r7)'
    System::Call 'kernel32::CloseHandle(p r5)'
    System::Call 'kernel32::CloseHandle(p r7)'
  ${EndIf}
  System::Free $6
  Pop $7
  Pop $6
  Pop $5
FunctionEnd

; In uninstall.exe, its uninstaller done: starts the copy that ends the uninstall.
Function StartEnd
  Push $1
  Push $2
  Push $3
  Push $4
  ; Paths go to the calls in registers, never in their text, which the plug-in parses.
  System::Call 'kernel32::GetCurrentProcessId() i .r1'
  StrCpy $1 "$TEMP\udpline-uninstall-$1.exe"
  StrCpy $2 $EXEPATH
  System::Call 'kernel32::CopyFileW(w r2, w r1, i 0) i .r4'
  ${If} $4 = 0
    SetErrorLevel 4
    Abort "uninstall.exe could not be copied into $TEMP to end the uninstall."
  ${EndIf}
  System::Call 'kernel32::GetCurrentProcess() p .r3'
  System::Call 'kernel32::DuplicateHandle(p r3, p r3, p r3, *p .r3, i ${SYNCHRONIZE}, i 1, i 0) i .r4'
  ${If} $4 <> 0
    System::Call 'kernel32::SetEnvironmentVariableW(w "${END_PROCESS_VARIABLE}", w r3)'
    StrCpy $2 $INSTDIR
    System::Call 'kernel32::SetEnvironmentVariableW(w "${END_FOLDER_VARIABLE}", w r2)'
    StrCpy $2 '"$1"'
    StrCpy $3 0
    Call StartInTemp
  ${EndIf}
  ${If} $4 = 0
    Delete $1
    SetErrorLevel 4
    Abort "The copy of uninstall.exe in $TEMP did not start to end the uninstall."
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; In the copy, from its .onInit: $0 the folder. Waits for uninstall.exe's end, removes what is
; left, and quits.
Function EndUninstall
  SetShellVarContext current
  ReadEnvStr $1 ${END_PROCESS_VARIABLE}
  System::Call 'kernel32::WaitForSingleObject(p r1, i ${INFINITE})'
  System::Call 'kernel32::CloseHandle(p r1)'
  Delete "$0\uninstall.exe"
  RMDir "$0"
  RMDir "$LOCALAPPDATA\Programs"
  ${IfNot} ${FileExists} "$0\uninstall.exe"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
  Call DeleteThisCopyAfterExit
  Quit
FunctionEnd

Function DeleteThisCopyAfterExit
  ; SECURITY_ATTRIBUTES: nLength, lpSecurityDescriptor, bInheritHandle. The reading end ($5)
  ; is inherited; the writing end ($6) stays this process's alone, never closed: the end of
  ; this process closes it.
  System::Call '*(&l4, p 0, i 1) p .r1'
  System::Call 'kernel32::CreatePipe(*p .r5, *p .r6, p r1, i 0) i .r4'
  System::Free $1
  ${If} $4 <> 0
    System::Call 'kernel32::SetHandleInformation(p r6, i ${HANDLE_FLAG_INHERIT}, i 0)'
    StrCpy $1 "$SYSDIR\cmd.exe"
    ; $EXEFILE is the name StartEnd gave, in $TEMP, the folder cmd runs in.
    StrCpy $2 'cmd.exe /d /q /s /c "set /p ended= & del /f /q "$EXEFILE""'
    StrCpy $3 $5
    Call StartInTemp
    System::Call 'kernel32::CloseHandle(p r5)'
  ${EndIf}
FunctionEnd
