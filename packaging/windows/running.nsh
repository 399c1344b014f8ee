; Finds a running copy of the installed program before the installer or the uninstaller
; changes anything: a process whose image is $INSTDIR\udpline.exe. Windows would refuse to
; replace or delete that file, and the setup would then half happen.
;
; Asks the user to close it, with Retry and Cancel. Cancel, and silent mode (/S) at once,
; quit with exit code 3, nothing changed.

!define PROGRAM_RUNNING_EXIT_CODE 3

; PROCESSENTRY32W: dwSize, cntUsage, th32ProcessID, th32DefaultHeapID, th32ModuleID,
; cntThreads, th32ParentProcessID, pcPriClassBase, dwFlags, szExeFile[MAX_PATH].
!define PROCESS_ENTRY "(&l4, i, i, p, i, i, i, i, i, &w260)"
!define TH32CS_SNAPPROCESS 2
!define PROCESS_QUERY_LIMITED_INFORMATION 0x1000

!macro DEFINE_PROGRAM_CHECKS PREFIX
; $0 "running" when a process runs $INSTDIR\udpline.exe, else empty.
Function ${PREFIX}FindRunningProgram
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  StrCpy $0 ""
  System::Call 'kernel32::CreateToolhelp32Snapshot(i ${TH32CS_SNAPPROCESS}, i 0) p .r1'
  System::Call '*${PROCESS_ENTRY} p .r2'
  System::Call 'kernel32::Process32FirstW(p r1, p r2) i .r3'
  ${DoWhile} $3 <> 0
    System::Call '*$2(i, i, i .r4)'
    System::Call 'kernel32::OpenProcess(i ${PROCESS_QUERY_LIMITED_INFORMATION}, i 0, i r4) p .r4'
    ${If} $4 P<> 0
      System::Call 'kernel32::QueryFullProcessImageNameW(p r4, i 0, w .r5, *i ${NSIS_MAX_STRLEN})'
      System::Call 'kernel32::CloseHandle(p r4)'
      ; StrCmp is case-insensitive, as Windows paths are.
      ${If} $5 == "$INSTDIR\udpline.exe"
        StrCpy $0 "running"
        ${Break}
      ${EndIf}
    ${EndIf}
    System::Call 'kernel32::Process32NextW(p r1, p r2) i .r3'
  ${Loop}
  System::Free $2
  System::Call 'kernel32::CloseHandle(p r1)'
  Pop $5
  Pop $4
  Pop $3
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
