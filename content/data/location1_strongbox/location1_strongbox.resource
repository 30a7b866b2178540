<?xml version="1.0" encoding="UTF-8"?>
<!-- The strongbox up close: the plate of its code wheels. A click beside it closes the close-up. -->
<resources>
	<resource name="location1_strongbox" type="scene_resource">
		<geometry name="inside" model="location1_strongbox" background="true" ignore="true"
		          local="1 0 0 0 1 0 0 0 1 192 144 30"/>
		<geometry name="wheels" model="code_enter1_plate" tooltip="true" local="0.8 0 0 0 0.8 0 0 0 1 336 260 20"/>
	</resource>
</resources>
