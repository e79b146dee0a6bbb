; Quillstorm's installer for one Windows user: no administrator rights, the program in
; %LOCALAPPDATA%\Programs\Quillstorm, a Start menu entry, an entry in the Apps list under HKCU and
; an uninstaller. The user's patrons and quillstorm.conf live in %APPDATA%\Quillstorm; neither the
; installer nor the uninstaller ever touches that folder.
;
; Built by make-installer.cmake, which passes:
;   QS_VERSION  QS_OUTFILE  QS_ICON  QS_COMPANY  QS_FILES (File lines)  QS_UNFILES (Delete lines)
;
; Silent use: Quillstorm-<version>-setup.exe /S [/AUTOSTART=on|off] [/D=folder]
;             Uninstall.exe /S
; An install over an earlier one (same or other folder) runs the earlier uninstaller first, in
; its /UPGRADE mode: its files go, the start-at-login choice stays unless changed here.

; The program is x86-64 only, and so is its installer (Unicode).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillstorm"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "Quillstorm"
OutFile "${QS_OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quillstorm"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Quillstorm ${QS_VERSION}"

VIProductVersion "${QS_VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "Quillstorm"
VIAddVersionKey /LANG=1036 "ProductVersion" "${QS_VERSION}"
VIAddVersionKey /LANG=1036 "FileVersion" "${QS_VERSION}"
VIAddVersionKey /LANG=1036 "CompanyName" "${QS_COMPANY}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Quillstorm"
VIAddVersionKey /LANG=1036 "LegalCopyright" "${QS_COMPANY}"

!define MUI_ICON "${QS_ICON}"
!define MUI_UNICON "${QS_ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Quillstorm.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Lancer Quillstorm"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

; 1 when the Run value was there before this install.
Var WasAutostart

; Ends the Quillstorm that runs from folder $0, so that its files can be replaced or removed. It
; is asked through its own --quit (the patrons are written as "Exit" writes them); the program
; file can be deleted once it has ended.
!macro StopRunning un
Function ${un}StopRunning
    Push $1
    IfFileExists "$0\Quillstorm.exe" 0 stopped
    ClearErrors
    Delete "$0\Quillstorm.exe"
    IfFileExists "$0\Quillstorm.exe" 0 stopped
    ExecWait '"$0\Quillstorm.exe" --quit'
    StrCpy $1 0
    waiting:
        Sleep 200
        Delete "$0\Quillstorm.exe"
        IfFileExists "$0\Quillstorm.exe" 0 stopped
        IntOp $1 $1 + 1
        IntCmp $1 75 0 waiting
    MessageBox MB_OK|MB_ICONSTOP "Quillstorm ne se ferme pas ($0\Quillstorm.exe est en cours d'utilisation). Quittez-le par son menu « Exit » puis recommencez." /SD IDOK
    Abort
    stopped:
    Pop $1
FunctionEnd
!macroend
!insertmacro StopRunning ""
!insertmacro StopRunning "un."

Section "Quillstorm" SecProgram
    SectionIn RO
    ; The earlier install: its program ended, its files removed by its own uninstaller.
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 != ""
    ${AndIf} ${FileExists} "$R0\Uninstall.exe"
        StrCpy $0 $R0
        Call StopRunning
        ExecWait '"$R0\Uninstall.exe" /S /UPGRADE _?=$R0'
        Delete "$R0\Uninstall.exe"
        RMDir "$R0"
    ${EndIf}
    StrCpy $0 $INSTDIR
    Call StopRunning

    !include "${QS_FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortCut "$SMPROGRAMS\Quillstorm.lnk" "$INSTDIR\Quillstorm.exe" "" "$INSTDIR\Quillstorm.exe" 0 \
        SW_SHOWNORMAL "" "Gestes de souris sur tout le bureau"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quillstorm"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${QS_VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${QS_COMPANY}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quillstorm.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "Démarrer Quillstorm à l'ouverture de session" SecAutostart
SectionEnd

; After the files: the program itself writes or removes its Run value, as its --autostart does.
Section "-Finish"
    ${If} ${SectionIsSelected} ${SecAutostart}
        ExecWait '"$INSTDIR\Quillstorm.exe" --autostart on' $0
        ${If} $0 != 0
            MessageBox MB_OK|MB_ICONEXCLAMATION "Le démarrage à l'ouverture de session n'a pas pu être enregistré." /SD IDOK
        ${EndIf}
    ${ElseIf} $WasAutostart == 1
        ExecWait '"$INSTDIR\Quillstorm.exe" --autostart off'
    ${EndIf}
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; After the sections, whose numbers it uses: the start-at-login box shows what is set now,
; or what /AUTOSTART asks.
Function .onInit
    StrCpy $WasAutostart 0
    ReadRegStr $0 HKCU "${RUN_KEY}" "Quillstorm"
    ${If} $0 != ""
        StrCpy $WasAutostart 1
        !insertmacro SelectSection ${SecAutostart}
    ${EndIf}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/AUTOSTART=" $1
    ${IfNot} ${Errors}
        ${If} $1 == "on"
            !insertmacro SelectSection ${SecAutostart}
        ${ElseIf} $1 == "off"
            !insertmacro UnselectSection ${SecAutostart}
        ${Else}
            MessageBox MB_OK|MB_ICONSTOP "/AUTOSTART attend on ou off, pas « $1 »." /SD IDOK
            Abort
        ${EndIf}
    ${EndIf}
FunctionEnd

Section "Uninstall"
    ${GetParameters} $R0
    StrCpy $R2 0
    ClearErrors
    ${GetOptions} $R0 "/UPGRADE" $R1
    ${IfNot} ${Errors}
        StrCpy $R2 1
    ${EndIf}
    ${If} $R2 == 0
        StrCpy $0 $INSTDIR
        Call un.StopRunning
        ; The program file is gone now (StopRunning deletes it), so its --autostart off cannot
        ; run: its Run value, when it names this program, goes here.
        ReadRegStr $1 HKCU "${RUN_KEY}" "Quillstorm"
        ${If} $1 == '"$INSTDIR\Quillstorm.exe"'
            DeleteRegValue HKCU "${RUN_KEY}" "Quillstorm"
        ${EndIf}
    ${EndIf}

    !include "${QS_UNFILES}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"

    ${If} $R2 == 0
        Delete "$SMPROGRAMS\Quillstorm.lnk"
        DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${EndIf}
SectionEnd
