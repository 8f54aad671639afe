; The Windows installer of Tavistry, made on Debian by makensis (see
; scripts/windows/installer-recipe.sh, which stages the files and writes the
; included lists).
;
; Per user (no administrator needed) or for every user of the machine; the
; window in the Start menu; "Open with" for the picture types the program
; reads; on request, tavistry-sheet on the PATH. The uninstaller removes what
; the installer put in place, file by file, and nothing else: an install
; folder the user chose that holds other files keeps them.
;
; Silent use: tavistry-setup.exe /S [/CurrentUser | /AllUsers] [/PATH] [/D=FOLDER]
;
; Defined by the recipe: VERSION (1.2.3), STAGE (the staged files), LISTS (the
; folder of the generated lists and the icon), OUTFILE.

; A 64-bit installer for a 64-bit program: it runs where the program runs
; (Wine without its 32-bit part too) and sees the 64-bit folders and registry.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT "Tavistry"
!define PUBLISHER "Tavistry developers"
!define PROGID "Tavistry.Picture"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavistry"
!define APP_PATHS_KEY "Software\Microsoft\Windows\CurrentVersion\App Paths\tavistry.exe"
!define APPLICATION_KEY "Software\Classes\Applications\tavistry.exe"
!define COMMAND_FOLDER "$INSTDIR\bin"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WordFunc.nsh
!include Sections.nsh

!include "${LISTS}/files.nsh"
!include "${LISTS}/extensions.nsh"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "2026 ${PUBLISHER}"

!define MUI_ICON "${LISTS}/tavistry.ico"
!define MUI_UNICON "${LISTS}/tavistry.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tavistry.exe"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

LangString SectionProgram ${LANG_JAPANESE} "Tavistry"
LangString SectionProgram ${LANG_ENGLISH} "Tavistry"
LangString SectionPath ${LANG_JAPANESE} "tavistry-sheet を PATH に加える"
LangString SectionPath ${LANG_ENGLISH} "Put tavistry-sheet on the PATH"
LangString PathTooLong ${LANG_JAPANESE} "PATH が長すぎるため、tavistry-sheet を加えませんでした。"
LangString PathTooLong ${LANG_ENGLISH} "The PATH is too long to change safely; tavistry-sheet was not added to it."

; The PATH of the install mode: the user's own, or the machine's.
!macro PathKey ROOT KEY
  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy ${ROOT} "HKLM"
    StrCpy ${KEY} "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
  ${Else}
    StrCpy ${ROOT} "HKCU"
    StrCpy ${KEY} "Environment"
  ${EndIf}
!macroend

; Reads the PATH of the install mode into $0 and sets $1 to 1 when it can be
; changed without loss. A PATH longer than NSIS's strings cannot be read
; whole (ReadRegStr fails on it as on a missing value, so a PATH value that
; exists but was not read is one of those); it is never touched, nor one that
; our folder would make too long.
!macro ReadPath
  !insertmacro PathKey $2 $3
  StrCpy $1 1
  ClearErrors
  ${If} $2 == "HKLM"
    ReadRegStr $0 HKLM $3 "Path"
  ${Else}
    ReadRegStr $0 HKCU $3 "Path"
  ${EndIf}
  ${If} ${Errors}
    StrCpy $0 ""
    StrCpy $7 0
    ${Do}
      ${If} $2 == "HKLM"
        EnumRegValue $8 HKLM $3 $7
      ${Else}
        EnumRegValue $8 HKCU $3 $7
      ${EndIf}
      ${IfThen} $8 == "" ${|} ${ExitDo} ${|}
      ${IfThen} $8 == "Path" ${|} StrCpy $1 0 ${|}
      IntOp $7 $7 + 1
    ${Loop}
  ${EndIf}
  StrLen $4 "$0;${COMMAND_FOLDER}"
  IntOp $5 ${NSIS_MAX_STRLEN} - 1
  ${IfThen} $4 >= $5 ${|} StrCpy $1 0 ${|}
!macroend

!macro WritePath
  ${If} $2 == "HKLM"
    WriteRegExpandStr HKLM $3 "Path" $0
  ${Else}
    WriteRegExpandStr HKCU $3 "Path" $0
  ${EndIf}
  ; Running programs (Explorer above all) learn of the new PATH.
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

; Every picture type the program reads offers it under "Open with".
!macro RegisterExtension EXTENSION
  WriteRegStr SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "${APPLICATION_KEY}\SupportedTypes" "${EXTENSION}" ""
!macroend

!macro UnregisterExtension EXTENSION
  DeleteRegValue SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}"
  ; The keys go only when nothing else is left in them.
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}"
!macroend

Section "!$(SectionProgram)" SectionProgramId
  SectionIn RO
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tavistry.exe" "" "$INSTDIR\tavistry.exe" 0

  WriteRegStr SHCTX "${APP_PATHS_KEY}" "" "$INSTDIR\tavistry.exe"
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "${PRODUCT}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\tavistry.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\tavistry.exe" "%1"'
  WriteRegStr SHCTX "${APPLICATION_KEY}" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr SHCTX "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\tavistry.exe" "%1"'
  !insertmacro ForEachPictureExtension RegisterExtension
  ; Explorer reads the new "Open with" entries.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavistry.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(SectionPath)" SectionPathId
  !insertmacro ReadPath
  ${If} $1 == 1
    ${If} $0 == ""
      StrCpy $0 "${COMMAND_FOLDER}"
    ${Else}
      ${WordAdd} $0 ";" "+${COMMAND_FOLDER}" $0
    ${EndIf}
    !insertmacro WritePath
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "OnPath" 1
  ${Else}
    DetailPrint "$(PathTooLong)"
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
  ${EndIf}
SectionEnd

Function .onInit
  ; A 64-bit program: its registry entries in the 64-bit view.
  SetRegView 64
  ; The folder given with /D is kept; the install mode would choose its own.
  StrCpy $9 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${IfThen} $9 != "" ${|} StrCpy $INSTDIR $9 ${|}
  ; /PATH on the command line chooses the PATH entry in a silent install.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PATH" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionPathId}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Uninstall"
  ReadRegDWORD $6 SHCTX "${UNINSTALL_KEY}" "OnPath"
  ${If} $6 == 1
    !insertmacro ReadPath
    ${If} $1 == 1
      ${un.WordAdd} $0 ";" "-${COMMAND_FOLDER}" $0
      ${If} $0 == ""
        ; The PATH was ours alone: no empty value is left behind.
        ${If} $2 == "HKLM"
          DeleteRegValue HKLM $3 "Path"
        ${Else}
          DeleteRegValue HKCU $3 "Path"
        ${EndIf}
        SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
      ${Else}
        !insertmacro WritePath
      ${EndIf}
    ${EndIf}
  ${EndIf}

  !insertmacro ForEachPictureExtension UnregisterExtension
  DeleteRegKey SHCTX "${APPLICATION_KEY}"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegKey SHCTX "${APP_PATHS_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !insertmacro UninstallFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
