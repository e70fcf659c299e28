; The Windows installer of EST03: the programs, the report library, the DLLs
; of Qt and the other libraries, Qt's plug-ins and translations, and a
; Start-menu entry for the host. scripts/windows.sh makes it with
;   makensis -DVERSION=<version> -DSTAGE=<staged files> -DOUTFILE=<setup.exe>
;
; Silent install for an IT department:   orven-est03-setup-<version>.exe /S
; (/D=C:\Path as the last argument picks the folder). The uninstaller keeps
; each user's settings and saved filters (%APPDATA%\orven) unless asked:
; interactively it asks, defaulting to keep; silently (/S) it keeps them
; unless given /REMOVESETTINGS.
; A 64-bit installer for 64-bit programs (it also runs where Windows has no
; 32-bit layer, and under a 64-bit-only Wine).
Target amd64-unicode
!include "x64.nsh"
!include "FileFunc.nsh"

!ifndef VERSION
  !error "VERSION is not defined"
!endif
!ifndef STAGE
  !error "STAGE is not defined"
!endif
!ifndef OUTFILE
  !define OUTFILE "orven-est03-setup-${VERSION}.exe"
!endif

!define PRODUCT "ORVEN EST03"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ORVEN-EST03"
!define MENU_FOLDER "$SMPROGRAMS\ORVEN"
!define MENU_ENTRY "${MENU_FOLDER}\EST03 - Estoque Físico de Produto Acabado.lnk"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\ORVEN\EST03"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ShowInstDetails nevershow
ShowUninstDetails nevershow

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCT} needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Section "Install"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_ENTRY}" "$INSTDIR\orven-host.exe" "" "$INSTDIR\orven-host.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "ORVEN"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "${MENU_ENTRY}"
  RMDir "${MENU_FOLDER}"
  ; Only what the installer put there: a demo database or anything else a
  ; user saved in the folder stays.
  RMDir /r "$INSTDIR\plugins"
  RMDir /r "$INSTDIR\translations"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\qt.conf"
  RMDir "$INSTDIR"
  RMDir "$INSTDIR\.." ; the ORVEN folder, when nothing else is in it
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The settings and saved filters of the user who uninstalls.
  SetShellVarContext current
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    RMDir /r "$APPDATA\orven"
  ${Else}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "Remove your EST03 settings and saved filters too?$\r$\n($APPDATA\orven)" \
      /SD IDNO IDNO keep
    RMDir /r "$APPDATA\orven"
    keep:
  ${EndIf}
SectionEnd
