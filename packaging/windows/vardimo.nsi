; The setup program of Vardimo for Windows: installs for the current user, without
; administrator rights, into %LOCALAPPDATA%\Programs\Vardimo, with a Start menu entry,
; "Open with Vardimo" in Explorer's menu of .awl and .db files (the exports of STEP 7), and
; an uninstaller that "Apps & features" lists with its size, publisher and icon. The
; uninstaller takes all of it away again. `make windows-package` builds it with makensis:
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder of the files> -DICON=<.ico> -DOUTFILE=<setup.exe>
; A 64-bit setup program, like the programs it installs (and runnable where wine has no
; 32-bit part).
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Vardimo"
!define PUBLISHER "QUENLOW"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vardimo"
; The current user's classes: a verb of the extension whatever program opens it by default,
; and the program itself for Explorer's "Open with" list.
!define FILE_TYPES "Software\Classes\SystemFileAssociations"
!define APPLICATION_KEY "Software\Classes\Applications\vardimo.exe"
!define SHCNE_ASSOCCHANGED 0x08000000

!macro OpenWithVardimo extension
    WriteRegStr HKCU "${FILE_TYPES}\${extension}\shell\Vardimo" "" "Open with Vardimo"
    WriteRegStr HKCU "${FILE_TYPES}\${extension}\shell\Vardimo" "Icon" '"$INSTDIR\vardimo.exe",0'
    WriteRegStr HKCU "${FILE_TYPES}\${extension}\shell\Vardimo\command" "" '"$INSTDIR\vardimo.exe" "%1"'
    WriteRegStr HKCU "${APPLICATION_KEY}\SupportedTypes" "${extension}" ""
!macroend

!macro NoLongerOpenWithVardimo extension
    DeleteRegKey HKCU "${FILE_TYPES}\${extension}\shell\Vardimo"
    DeleteRegKey /ifempty HKCU "${FILE_TYPES}\${extension}\shell"
    DeleteRegKey /ifempty HKCU "${FILE_TYPES}\${extension}"
!macroend

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vardimo.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Vardimo"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    File "${STAGE}/vardimo.exe"
    File "${STAGE}/vardimo-cli.exe"
    File "${STAGE}/vardimo.pdf"
    File "${STAGE}/README.txt"
    File "${STAGE}/conveyor.awl"
    File "${STAGE}/all_types.awl"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\vardimo.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} guide.lnk" "$INSTDIR\vardimo.pdf"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\vardimo.exe",0'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KB, as "Apps & features" shows it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"

    WriteRegStr HKCU "${APPLICATION_KEY}" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr HKCU "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\vardimo.exe" "%1"'
    !insertmacro OpenWithVardimo ".awl"
    !insertmacro OpenWithVardimo ".db"
    System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$INSTDIR\vardimo.exe"
    Delete "$INSTDIR\vardimo-cli.exe"
    Delete "$INSTDIR\vardimo.pdf"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\conveyor.awl"
    Delete "$INSTDIR\all_types.awl"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} guide.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    ; The window's settings (recent files, options) go with the program.
    Delete "$APPDATA\${PRODUCT}\vardimo.ini"
    RMDir "$APPDATA\${PRODUCT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    !insertmacro NoLongerOpenWithVardimo ".awl"
    !insertmacro NoLongerOpenWithVardimo ".db"
    DeleteRegKey HKCU "${APPLICATION_KEY}"
    System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd
