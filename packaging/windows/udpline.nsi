; The Windows installer, built by makensis from packaging/CMakeLists.txt (target "installer"),
; which defines VERSION, VERSION4 (a.b.c.d), PUBLISHER, HOMEPAGE if there is one, PROGRAM (udpline.exe), DOCS
; (the folder with LICENSE.txt, README.txt and THIRD-PARTY-NOTICES.txt), ICON and OUTFILE.
;
; It installs for the invoking user alone, with no administrator rights: the program, its three
; text files and the uninstaller into %LOCALAPPDATA%\Programs\udpline, a shortcut into the
; user's Start menu and the uninstall entry into HKCU. The uninstaller takes away exactly these,
; the entry last. /S runs either without a question. Neither changes anything while the
; installed program runs (running.nsh).

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
; No file times stored: the same files give the same installer whenever they were built, and
; the installed files take the time of their installation.
SetDateSave off

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\udpline"
!define SHORTCUT "$SMPROGRAMS\udpline.lnk"

Name "udpline"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\udpline"
; An upgrade goes where the installed version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "udpline ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey "ProductName" "udpline"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "udpline ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"
VIAddVersionKey "OriginalFilename" "udpline-${VERSION}-setup.exe"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!addincludedir "${__FILEDIR__}"
!include "running.nsh"
!insertmacro DEFINE_PROGRAM_CHECKS ""
!insertmacro DEFINE_PROGRAM_CHECKS "un."

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\udpline.exe"

!insertmacro MUI_PAGE_LICENSE "${DOCS}\LICENSE.txt"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE RequireProgramClosed
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ; $SMPROGRAMS and $LOCALAPPDATA of this user, not of all users.
  SetShellVarContext current
  ; Without pages, the folder is the one to check; with them, the one the user chooses.
  ${If} ${Silent}
    Call RequireProgramClosed
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext current
  Call un.RequireProgramClosed
FunctionEnd

Section "udpline"
  SetOutPath "$INSTDIR"
  File "/oname=udpline.exe" "${PROGRAM}"
  File "${DOCS}\LICENSE.txt"
  File "${DOCS}\README.txt"
  File "${DOCS}\THIRD-PARTY-NOTICES.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The working folder of the shortcut is the one SetOutPath gave.
  CreateShortcut "${SHORTCUT}" "$INSTDIR\udpline.exe" "" "$INSTDIR\udpline.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "udpline"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
!ifdef HOMEPAGE
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
!endif
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\udpline.exe$\",0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the Apps settings show it.
  SectionGetSize 0 $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ; File by file, never the folder with all it holds: the user may have put files of their own
  ; there, or chosen a folder that was there before.
  Delete "$INSTDIR\udpline.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; Programs is made by the first per-user installer; it goes only if nothing else is in it.
  RMDir "$LOCALAPPDATA\Programs"
  Delete "${SHORTCUT}"
  ; The entry stays while a file it stands for is left, so that the uninstaller can run again.
  ${If} ${FileExists} "$INSTDIR\udpline.exe"
  ${OrIf} ${FileExists} "$INSTDIR\uninstall.exe"
    SetErrorLevel 4
    Abort "udpline.exe or uninstall.exe could not be removed from $INSTDIR."
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
