; The per-user installer of tessovar.exe: no administrator rights, into
; %LOCALAPPDATA%\Programs\Tessovar, with a Start-menu shortcut, an entry in
; "Installed apps" and "Open with" for .mp4, .mkv and .avi (never the default
; player of any type). It holds the 64-bit and the 32-bit program and
; installs the one the viewer's VLC needs. Its uninstaller removes exactly
; what it wrote.
;
; makensis -DVERSION=1.0 -DTARGET=x86-unicode -DEXE64=... -DEXE32=...
;          -DREADME64=... -DREADME32=... -DLICENSE=... -DICON=...
;          -DLOCATOR=win32/libvlc_locator.cpp -DOUTFILE=... installer.nsi
;
; The viewers' installer is x86-unicode, a 32-bit program that 32-bit
; Windows runs too; amd64-unicode gives the same installer on NSIS's 64-bit
; stub, for the tests where wine cannot run 32-bit programs.

Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Win\COM.nsh
!include Win\Propkey.nsh
!include x64.nsh

!define NAME "Tessovar"
!define PUBLISHER "The Tessovar developers"
; The same string the program gives itself (win32/main.cpp): Windows groups
; the shortcut, the taskbar button and the media overlay under it.
!define APP_ID "org.tessovar.Tessovar"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define APPLICATION_KEY "Software\Classes\Applications\tessovar.exe"
!define PROG_ID "Tessovar.Video"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"
; What the program says when it finds no VLC, taken from its own source;
; {bits} there is the program's architecture.
!searchparse /file "${LOCATOR}" `MissingVlcText = L"` MISSING_VLC `";`
!searchreplace MISSING_VLC_64 "${MISSING_VLC}" "{bits}" "64"
!searchreplace MISSING_VLC_32 "${MISSING_VLC}" "{bits}" "32"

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

; The architecture of the DLL at $0 from its PE header: "64", "32" or ""
; in $1 (not there, or not a PE file of either).
Function DllBits
  Push $2
  Push $3
  Push $4
  StrCpy $1 ""
  ClearErrors
  FileOpen $2 "$0" r
  ${IfNot} ${Errors}
    ; The header's offset, at 0x3C; the machine, 4 bytes after "PE\0\0".
    FileSeek $2 0x3C SET
    FileReadByte $2 $3
    FileReadByte $2 $4
    IntOp $4 $4 << 8
    IntOp $3 $3 | $4
    FileReadByte $2 $4
    IntOp $4 $4 << 16
    IntOp $3 $3 | $4
    IntOp $3 $3 + 4
    FileSeek $2 $3 SET
    FileReadByte $2 $3
    FileReadByte $2 $4
    IntOp $4 $4 << 8
    IntOp $3 $3 | $4
    ${If} $3 = 0x8664
      StrCpy $1 "64"
    ${ElseIf} $3 = 0x14C
      StrCpy $1 "32"
    ${EndIf}
    FileClose $2
  ${EndIf}
  Pop $4
  Pop $3
  Pop $2
FunctionEnd

; The architecture of the libvlc.dll in the folder that the registry view
; $0 ("64" or "32") records for VLC, in $1 as DllBits gives it.
Function RegisteredVlcBits
  ${If} $0 == "64"
    SetRegView 64
  ${Else}
    SetRegView 32
  ${EndIf}
  ReadRegStr $0 HKLM "SOFTWARE\VideoLAN\VLC" "InstallDir"
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  StrCpy $1 ""
  ${If} $0 != ""
    StrCpy $0 "$0\libvlc.dll"
    Call DllBits
  ${EndIf}
FunctionEnd

; Which program the viewer's VLC needs, looked for where each program looks
; (beside itself, then the registry view of its own architecture): "64" or
; "32" in $Bits, and in $VlcFound whether there is such a VLC.
Var Bits
Var VlcFound
Function ChooseProgram
  StrCpy $VlcFound 1
  StrCpy $0 "$INSTDIR\libvlc.dll"
  Call DllBits
  StrCpy $Bits $1
  ${If} $Bits == "64"
  ${AndIfNot} ${RunningX64}
    StrCpy $Bits ""
  ${EndIf}
  ${If} $Bits == ""
  ${AndIf} ${RunningX64}
    StrCpy $0 "64"
    Call RegisteredVlcBits
    ${If} $1 == "64"
      StrCpy $Bits 64
    ${EndIf}
  ${EndIf}
  ${If} $Bits == ""
    StrCpy $0 "32"
    Call RegisteredVlcBits
    ${If} $1 == "32"
      StrCpy $Bits 32
    ${EndIf}
  ${EndIf}
  ; No VLC: the program of this Windows' own architecture.
  ${If} $Bits == ""
    StrCpy $VlcFound 0
    StrCpy $Bits 32
    ${If} ${RunningX64}
      StrCpy $Bits 64
    ${EndIf}
  ${EndIf}
FunctionEnd

; The current user's keys are written and removed in the 64-bit view on
; 64-bit Windows, where a 64-bit program reads them.
Function .onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Tessovar"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  Call ChooseProgram
  ${If} $Bits == 64
    File "/oname=tessovar.exe" "${EXE64}"
    File "/oname=README.txt" "${README64}"
  ${Else}
    File "/oname=tessovar.exe" "${EXE32}"
    File "/oname=README.txt" "${README32}"
  ${EndIf}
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

  ${If} $VlcFound == 0
    ${If} $Bits == 64
      MessageBox MB_OK|MB_ICONINFORMATION "${MISSING_VLC_64}" /SD IDOK
    ${Else}
      MessageBox MB_OK|MB_ICONINFORMATION "${MISSING_VLC_32}" /SD IDOK
    ${EndIf}
  ${EndIf}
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
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "Software\Classes"
  DeleteRegKey /ifnosubkeys /ifnovalues HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
