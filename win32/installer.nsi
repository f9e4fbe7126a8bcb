; The per-user installer of tessovar.exe: no administrator rights, into
; %LOCALAPPDATA%\Programs\Tessovar, with a Start-menu shortcut, an entry in
; "Installed apps" and "Open with" for .mp4, .mkv and .avi (never the default
; player of any type). Its uninstaller removes exactly what it wrote.
;
; makensis -DVERSION=1.0 -DEXE=... -DREADME=... -DLICENSE=... -DICON=...
;          -DLOCATOR=win32/libvlc_locator.cpp -DOUTFILE=... installer.nsi

Unicode true
Target amd64-unicode  ; a 64-bit installer: the registry's 64-bit view, as the program reads it
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Win\COM.nsh
!include Win\Propkey.nsh

!define NAME "Tessovar"
!define PUBLISHER "The Tessovar developers"
; The same string the program gives itself (win32/main.cpp): Windows groups
; the shortcut, the taskbar button and the media overlay under it.
!define APP_ID "org.tessovar.Tessovar"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define APPLICATION_KEY "Software\Classes\Applications\tessovar.exe"
!define PROG_ID "Tessovar.Video"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"
; What the program says when it finds no VLC, taken from its own source.
!searchparse /file "${LOCATOR}" `MissingVlcText = L"` MISSING_VLC `";`

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"  ; a newer version goes where the older is
BrandingText "${NAME} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1033 "FileDescription" "${NAME} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tessovar.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The types offered under "Open with".
!macro ForEachType MACRO
  !insertmacro ${MACRO} ".mp4"
  !insertmacro ${MACRO} ".mkv"
  !insertmacro ${MACRO} ".avi"
!macroend

!macro OfferFor TYPE
  WriteRegStr HKCU "${APPLICATION_KEY}\SupportedTypes" "${TYPE}" ""
  WriteRegNone HKCU "Software\Classes\${TYPE}\OpenWithProgids" "${PROG_ID}"
!macroend

!macro WithdrawFrom TYPE
  DeleteRegValue HKCU "Software\Classes\${TYPE}\OpenWithProgids" "${PROG_ID}"
  ; The keys go only when nothing of anyone else's is left in them.
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "Software\Classes\${TYPE}\OpenWithProgids"
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "Software\Classes\${TYPE}"
!macroend

; Gives the shortcut the program's application user model ID.
Function SetShortcutAppId
  !insertmacro ComHlpr_CreateInProcInstance ${CLSID_ShellLink} ${IID_IShellLink} r0 ""
  ${If} $0 P<> 0
    ${IUnknown::QueryInterface} $0 '("${IID_IPersistFile}",.r1)'
    ${If} $1 P<> 0
      ${IPersistFile::Load} $1 '("${SHORTCUT}",0).r5'
      ${IUnknown::QueryInterface} $0 '("${IID_IPropertyStore}",.r2)'
      ${If} $2 P<> 0
        System::Call '*${SYSSTRUCT_PROPERTYKEY}(${PKEY_AppUserModel_ID})p.r3'
        System::Call '*(&w${NSIS_MAX_STRLEN} "${APP_ID}")p.r6'
        System::Call '*${SYSSTRUCT_PROPVARIANT}(${VT_LPWSTR},,&i8 r6)p.r4'
        ${IPropertyStore::SetValue} $2 '($3,$4)'
        ${IPropertyStore::Commit} $2 ""
        System::Free $3
        System::Free $4
        System::Free $6
        ${IUnknown::Release} $2 ""
        ${IPersistFile::Save} $1 '("${SHORTCUT}",1)'
      ${EndIf}
      ${IUnknown::Release} $1 ""
    ${EndIf}
    ${IUnknown::Release} $0 ""
  ${EndIf}
FunctionEnd

; Where the program looks for VLC: beside itself, then the folder VLC's
; installer records.
Function WarnWithoutVlc
  ${If} ${FileExists} "$INSTDIR\libvlc.dll"
    Return
  ${EndIf}
  ReadRegStr $0 HKLM "SOFTWARE\VideoLAN\VLC" "InstallDir"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\libvlc.dll"
    Return
  ${EndIf}
  MessageBox MB_OK|MB_ICONINFORMATION "${MISSING_VLC}" /SD IDOK
FunctionEnd

Section "Tessovar"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=tessovar.exe" "${EXE}"
  File "/oname=README.txt" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\tessovar.exe" "" "$INSTDIR\tessovar.exe" 0
  Call SetShortcutAppId

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\tessovar.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  WriteRegStr HKCU "${APPLICATION_KEY}" "FriendlyAppName" "${NAME}"
  WriteRegStr HKCU "${APPLICATION_KEY}\DefaultIcon" "" '"$INSTDIR\tessovar.exe",0'
  WriteRegStr HKCU "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\tessovar.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\${PROG_ID}" "" "${NAME} video"
  WriteRegStr HKCU "Software\Classes\${PROG_ID}\DefaultIcon" "" '"$INSTDIR\tessovar.exe",0'
  WriteRegStr HKCU "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\tessovar.exe" "%1"'
  !insertmacro ForEachType OfferFor
  ; Explorer reads the associations anew.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'  ; SHCNE_ASSOCCHANGED

  Call WarnWithoutVlc
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\tessovar.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"  ; only if nothing else is in it
  Delete "${SHORTCUT}"

  !insertmacro ForEachType WithdrawFrom
  DeleteRegKey HKCU "Software\Classes\${PROG_ID}"
  DeleteRegKey HKCU "${APPLICATION_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Their parents too, where the install made them and nothing else is in them.
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "Software\Classes\Applications"
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
